#include "game/app/BridgeClass.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "game/app/Layout.h"

namespace {
constexpr const char* kNoArgs = "()V";

// The signature must describe args in number and order; the defaults fit a method that takes
// nothing and returns void.
void callHost(const char* method, const char* signature = kNoArgs, std::vector<std::string> args = {}) {
    petal::engine().host().callStatic(method, signature, args);
}

void storeBool(const char* key, bool value) {
    petal::KeyValueStore& store = petal::engine().store();
    store.setBool(key, value);
    store.flush();
}

// What the host reports back may come many times a frame: the store is saved once, at the
// frame's end, with the last values.
void storeBoolSoon(const char* key, bool value) {
    petal::KeyValueStore& store = petal::engine().store();
    store.setBool(key, value);
    store.flushSoon();
}

void storeFloatSoon(const char* key, float value) {
    petal::KeyValueStore& store = petal::engine().store();
    store.setFloat(key, value);
    store.flushSoon();
}

// The banner squeeze's action, so a new one replaces the one still running.
constexpr int kBannerSqueezeTag = 0x5ca1e;
}  // namespace

void BridgeClass::RequestFullScreenAd() { callHost("requestNewInterstitial"); }
void BridgeClass::ShowFullScreenAd() { callHost("ShowFullScreenAd"); }

void BridgeClass::ShowRewardedVideo() {
    // Both flags are cleared before the host is asked, so an answer left from an earlier video
    // cannot pass for this one's.
    storeBool(kVideoClosedKey, false);
    storeBool(kVideoCompletedKey, false);
    callHost("ShowRewardedVideo");
}

void BridgeClass::openURL() { callHost("openURL"); }

void BridgeClass::openShareDialog() {
    petal::Engine& engine = petal::engine();
    petal::Scene* scene = engine.director().runningScene();
    if (!scene) return;
    // The picture has the shape the window shows the canvas in (3:5 tall, 5:3 wide), so the menu,
    // unsqueezed for it, is all there: the canvas sits in its middle, with the margins the
    // squeezed layer fills above and below it (beside it when wide).
    const petal::Size shown = engine.director().shownCanvasSize();
    const int width = static_cast<int>(std::lround(shown.width));
    const int height = static_cast<int>(std::lround(shown.height));
    auto surface = petal::RenderTexture::create(width, height);
    surface->setPosition(width / 2.f, height / 2.f);
    const petal::Vec2 margin((width - designWidth()) / 2.f, (height - designHeight()) / 2.f);

    // The picture is taken without the banner squeeze.
    const float squeeze = scene->scaleY();
    const petal::Vec2 position = scene->position();
    scene->setScaleY(1.f);
    scene->setPosition(position + margin);
    surface->begin();
    surface->drawNode(scene);
    surface->end();
    scene->setPosition(position);
    scene->setScaleY(squeeze);

    // A picture that cannot be saved is logged by the surface; the host is asked to share anyway
    // (it shares whatever the file holds, or says so itself).
    const std::string path = engine.files().writableDir() + kShareImageName;
    surface->saveToFile(path);
    engine.log().printf("%s", path.c_str());
    callHost("openShare");
}

void BridgeClass::saveToGallary(const std::string& path) {
    callHost("saveToGallary", "(Ljava/lang/String;)V", {path});
}

void BridgeClass::scaleMyView() {
    petal::Scene* scene = petal::engine().director().runningScene();
    if (!scene) return;
    const float ratio = petal::engine().store().getFloat(kAdScaleRatioKey, 0.f);
    scene->stopActionByTag(kBannerSqueezeTag);
    auto squeeze = petal::scaleTo(0.5f, 1.f, ratio);
    squeeze->setTag(kBannerSqueezeTag);
    scene->runAction(std::move(squeeze));
}

void BridgeClass::setRewardedVideoClosed() { storeBoolSoon(kVideoClosedKey, true); }
void BridgeClass::setRewardedVideoCompleted() { storeBoolSoon(kVideoCompletedKey, true); }
bool BridgeClass::checkRewardedVideoClosed() {
    return petal::engine().store().getBool(kVideoClosedKey, false);
}
bool BridgeClass::checkRewardedVideoCompleted() {
    return petal::engine().store().getBool(kVideoCompletedKey, false);
}

void BridgeClass::callScaleMyView(float ratio) {
    // A squeeze of nothing or past the screen (0, a negative, NaN, infinity, over 1) would leave
    // the scene unusable; such a report from the host is not taken.
    if (!(ratio > 0.f && ratio <= 1.f)) {
        petal::engine().log().printf("callScaleMyView ratio = %g ignored: a banner ratio is in (0, 1]",
                                     double(ratio));
        return;
    }
    petal::engine().log().printf("callScaleMyView ratio = %f", ratio);
    storeBoolSoon(kAdLoadedKey, true);
    storeFloatSoon(kAdScaleRatioKey, ratio);
    scaleMyView();
}

// A false result is only logged; it does not clear a flag that is already set.
void BridgeClass::callSetRewardedVideoClosed(bool result) {
    petal::engine().log().printf("RESULT == %d", result ? 1 : 0);
    if (result) setRewardedVideoClosed();
}

void BridgeClass::callSetRewardedVideoCompleted(bool result) {
    petal::engine().log().printf("RESULT == %d", result ? 1 : 0);
    if (result) setRewardedVideoCompleted();
}

// Each report waits at most once a frame: a newer banner ratio replaces the one still waiting,
// and a result replaces a waiting one of the same value (a "true" is never lost to a "false").
void BridgeClass::postScaleMyView(float ratio) {
    petal::postToEngine([ratio] { callScaleMyView(ratio); }, "host:callScaleMyView");
}
void BridgeClass::postSetRewardedVideoClosed(bool result) {
    petal::postToEngine([result] { callSetRewardedVideoClosed(result); },
                        result ? "host:videoClosed:1" : "host:videoClosed:0");
}
void BridgeClass::postSetRewardedVideoCompleted(bool result) {
    petal::postToEngine([result] { callSetRewardedVideoCompleted(result); },
                        result ? "host:videoCompleted:1" : "host:videoCompleted:0");
}
