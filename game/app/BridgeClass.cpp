#include "game/app/BridgeClass.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "game/app/Layout.h"

namespace {
constexpr const char* kNoArgs = "()V";

void callHost(const char* method, const char* signature = kNoArgs, std::vector<std::string> args = {}) {
    petal::engine().host().callStatic(method, signature, args);
}

void storeBool(const char* key, bool value) {
    petal::KeyValueStore& store = petal::engine().store();
    store.setBool(key, value);
    store.flush();
}

void storeFloat(const char* key, float value) {
    petal::KeyValueStore& store = petal::engine().store();
    store.setFloat(key, value);
    store.flush();
}
}  // namespace

void BridgeClass::RequestFullScreenAd() { callHost("requestNewInterstitial"); }
void BridgeClass::ShowFullScreenAd() { callHost("ShowFullScreenAd"); }

void BridgeClass::ShowRewardedVideo() {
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

    const std::string path = engine.files().writableDir() + kShareImageName;
    if (!surface->saveToFile(path)) {
        // Sharing a file that is not there would only fail later in the host.
        engine.log().write("share", "share image not written: " + path);
        return;
    }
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
    scene->runAction(petal::scaleTo(0.5f, 1.f, ratio));
}

void BridgeClass::setRewardedVideoClosed() { storeBool(kVideoClosedKey, true); }
void BridgeClass::setRewardedVideoCompleted() { storeBool(kVideoCompletedKey, true); }
bool BridgeClass::checkRewardedVideoClosed() {
    return petal::engine().store().getBool(kVideoClosedKey, false);
}
bool BridgeClass::checkRewardedVideoCompleted() {
    return petal::engine().store().getBool(kVideoCompletedKey, false);
}

void BridgeClass::callScaleMyView(float ratio) {
    petal::engine().log().printf("callScaleMyView ratio = %f", ratio);
    storeBool(kAdLoadedKey, true);
    storeFloat(kAdScaleRatioKey, ratio);
    scaleMyView();
}

void BridgeClass::callSetRewardedVideoClosed(bool result) {
    petal::engine().log().printf("RESULT == %d", result ? 1 : 0);
    if (result) setRewardedVideoClosed();
}

void BridgeClass::callSetRewardedVideoCompleted(bool result) {
    petal::engine().log().printf("RESULT == %d", result ? 1 : 0);
    if (result) setRewardedVideoCompleted();
}

void BridgeClass::postScaleMyView(float ratio) {
    petal::engine().post([ratio] { callScaleMyView(ratio); });
}
void BridgeClass::postSetRewardedVideoClosed(bool result) {
    petal::engine().post([result] { callSetRewardedVideoClosed(result); });
}
void BridgeClass::postSetRewardedVideoCompleted(bool result) {
    petal::engine().post([result] { callSetRewardedVideoCompleted(result); });
}
