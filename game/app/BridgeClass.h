#pragma once
// The game's only way to the host activity: static calls to the host's methods (skipped when
// the host has no such method) and the three callbacks the host makes back. Advert state that
// comes back lives in the persisted key-value store.
#include <string>

// Persisted keys (the store is flushed after every write; what the host reports back is saved
// at the end of its frame, once however many reports came).
inline constexpr const char* kAdScaleRatioKey = "AdScaleRatio";        // float: banner squeeze
inline constexpr const char* kAdLoadedKey = "isAdLoaded";              // bool: host showed a banner
inline constexpr const char* kVideoClosedKey = "isVideoClosed";        // bool
inline constexpr const char* kVideoCompletedKey = "isVideoCompleted";  // bool
// The share image, written into the writable directory.
inline constexpr const char* kShareImageName = "imageNameToSave.png";

class BridgeClass {
public:
    // ---- calls to the host --------------------------------------------------------------
    static void RequestFullScreenAd();  // "requestNewInterstitial" ()V
    static void ShowFullScreenAd();     // "ShowFullScreenAd" ()V
    static void ShowRewardedVideo();    // resets both video keys, then "ShowRewardedVideo" ()V
    static void openURL();              // "openURL" ()V: the store page
    // Draws the running scene (unsqueezed) into the share image, in the shape the window shows
    // the canvas (the squeezed layer's margins around it), then asks the host to share it with
    // "openShare" ()V, also when the image could not be written (that is logged).
    static void openShareDialog();
    static void saveToGallary(const std::string& path);  // "saveToGallary" (Ljava/lang/String;)V

    // ---- local operations ---------------------------------------------------------------
    // The running scene shrinks vertically to "AdScaleRatio" over 0.5 s.
    static void scaleMyView();
    static void setRewardedVideoClosed();
    static void setRewardedVideoCompleted();
    static bool checkRewardedVideoClosed();
    static bool checkRewardedVideoCompleted();

    // ---- callbacks from the host, run on the main thread ----------------------------------
    // A ratio outside (0, 1] is ignored with one log line.
    static void callScaleMyView(float ratio);
    static void callSetRewardedVideoClosed(bool result);
    static void callSetRewardedVideoCompleted(bool result);

    // The host may call back from any thread: these queue the callbacks above to run on the
    // main thread at the start of the next frame (dropped when no engine runs); reports that
    // come faster than frames are merged, the last banner ratio winning.
    static void postScaleMyView(float ratio);
    static void postSetRewardedVideoClosed(bool result);
    static void postSetRewardedVideoCompleted(bool result);
};
