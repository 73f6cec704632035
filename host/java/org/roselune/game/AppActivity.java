package org.roselune.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity as the game library sees it: the static methods the game calls and the
 * native callbacks it exports. This stand-in records what it was asked (method name and
 * signature, plus the argument for saveToGallary) instead of showing adverts or a share sheet.
 */
public final class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    private AppActivity() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    /** Every call so far, one per line, oldest first. */
    public static synchronized String recordedCalls() {
        return String.join("\n", calls);
    }

    public static synchronized void clearCalls() {
        calls.clear();
    }

    public static void requestNewInterstitial() { record("requestNewInterstitial()V"); }
    public static void ShowFullScreenAd() { record("ShowFullScreenAd()V"); }
    public static void ShowRewardedVideo() { record("ShowRewardedVideo()V"); }
    public static void openURL() { record("openURL()V"); }
    public static void openShare() { record("openShare()V"); }
    public static void saveToGallary(String path) { record("saveToGallary(Ljava/lang/String;)V " + path); }

    /** The host reports a banner: the game squeezes its scene vertically to the ratio. */
    public static native void callScaleMyView(float ratio);
    public static native void callSetRewardedVideoClosed(boolean result);
    public static native void callSetRewardedVideoCompleted(boolean result);
}
