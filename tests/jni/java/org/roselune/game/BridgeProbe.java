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

    private static void onWorkerThread(Runnable work) throws InterruptedException {
        Thread worker = new Thread(work, "host-callback");
        worker.start();
        worker.join();
    }
}
