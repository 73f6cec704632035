package org.roselune.game;

/** Test driver: loads the game library and calls the activity's natives from other threads. */
public final class BridgeProbe {
    private BridgeProbe() {}

    public static void loadLibrary(String path) {
        System.load(path);
    }

    public static void scaleFromWorkerThread(float ratio) throws InterruptedException {
        onWorkerThread(() -> AppActivity.callScaleMyView(ratio));
    }

    public static void videoClosedFromWorkerThread(boolean result) throws InterruptedException {
        onWorkerThread(() -> AppActivity.callSetRewardedVideoClosed(result));
    }

    public static void videoCompletedFromWorkerThread(boolean result) throws InterruptedException {
        onWorkerThread(() -> AppActivity.callSetRewardedVideoCompleted(result));
    }

    private static volatile boolean flooding;
    private static Thread[] flood = new Thread[0];
    private static long floodCalls;

    /** Starts threads that call every native back to back until stopFlood. */
    public static void startFlood(int threads) {
        flooding = true;
        floodCalls = 0;
        flood = new Thread[threads];
        for (int i = 0; i < threads; ++i) {
            flood[i] = new Thread(() -> {
                long calls = 0;
                for (boolean on = true; flooding; on = !on, calls += 3) {
                    AppActivity.callScaleMyView(on ? 0.9f : 0.8f);
                    AppActivity.callSetRewardedVideoClosed(on);
                    AppActivity.callSetRewardedVideoCompleted(on);
                }
                synchronized (BridgeProbe.class) {
                    floodCalls += calls;
                }
            }, "host-flood-" + i);
            flood[i].start();
        }
    }

    /** Stops the flood; the number of native calls it made. */
    public static long stopFlood() throws InterruptedException {
        flooding = false;
        for (Thread t : flood) t.join();
        synchronized (BridgeProbe.class) {
            return floodCalls;
        }
    }

    private static void onWorkerThread(Runnable work) throws InterruptedException {
        Thread worker = new Thread(work, "host-callback");
        worker.start();
        worker.join();
    }
}
