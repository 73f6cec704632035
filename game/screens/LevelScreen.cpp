#include "game/screens/LevelScreen.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/BridgeClass.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Placements.h"
#include "game/app/SceneFactory.h"
#include "game/screens/LevelChain.h"
#include "game/screens/MainScreen.h"
#include "game/screens/PressPulse.h"
#include "game/screens/ScreenInput.h"

namespace {
// The frame with the level's picture: in the middle of the tall canvas; on the wide one,
// whose pack draws the "Levels" banner on the background's top right, left of the middle and
// scaled to the canvas height.
struct FramePlace {
    petal::Vec2 position;
    float scale;
};
constexpr FramePlace kWideFrame{{440, 384}, 0.85f};
constexpr FramePlace kTallFrame{{384, 512}, 1.f};

void goHome() { petal::engine().director().replaceSceneWithFade(MainScreen::createScene(), 1.0f); }
}  // namespace

std::unique_ptr<petal::Scene> LevelScreen::createScene() { return makeSceneWith<LevelScreen>(); }

bool LevelScreen::init() {
    if (!Layer::init()) return false;
    applyTallLayout(this);
    BridgeClass::RequestFullScreenAd();
    const float W = designWidth(), H = designHeight();

    levelBackground = createSprite(this, "LS_bg.png", {W / 2, H / 2}, 0);
    const FramePlace& frame = byCanvas(kWideFrame, kTallFrame);
    levelFrame = createSprite(this, "LS_frem.png", frame.position, 0, frame.scale, frame.scale);
    levelPicture = levelFrame->addChild(petal::Sprite::create("LS_level_1.png"), -1);
    levelPicture->setPosition(378, 436);
    levelNumberSprite = createSprite(levelFrame, "level_NO_1.png", placements::kLevelNumber, 0);
    nextLevelArrow = createSprite(this, "PanelNext.png", {W - 62, 250}, 0);
    prevLevelArrow = createSprite(this, "PanelNext.png", {62, 250}, 0);
    prevLevelArrow->setFlippedX(true);
    homeButton = createSprite(this, "setting_Home.png", {62, H - 60 + edgeOffset(tallOffset)}, 0);
    homeButton->setZOrder(100);

    showLevelImages();
    applyArrowRule();
    scheduleOnce([this](float) { setTouchRegister(); }, 0.1f, "setTouchRegister");
    return true;
}

void LevelScreen::showLevelImages() {
    levelPicture->setTexture(numbered("LS_level_%d.png", whichLevel));
    levelNumberSprite->setTexture(numbered("level_NO_%d.png", whichLevel));
}

void LevelScreen::applyArrowRule() {
    prevLevelArrow->setOpacity(whichLevel <= 1 ? kDimmed : kReady);
    nextLevelArrow->setOpacity(whichLevel >= kLevelCount ? kDimmed : kReady);
}

void LevelScreen::setTouchRegister() { listenToScreen(this); }

void LevelScreen::nextPrevChange() {
    if (whichLevel < 1 || whichLevel > kLevelCount) return;
    petal::engine().director().replaceSceneWithFade(createLevelScene(whichLevel), 1.0f);
}

// touchIsOn suits only direct children of the layer, so the point goes through world space into
// the frame's space first.
bool LevelScreen::pictureHit() const {
    // The picture lies inside the frame: its box is in the frame's space.
    const petal::Vec2 inFrame = levelFrame->convertToNodeSpace(convertToWorldSpace(touchPoint));
    return levelPicture->boundingBox().containsPoint(inFrame);
}

bool LevelScreen::onTouchBegan(const petal::Touch& touch) {
    keepTouchPoint(touch);
    if (homeButton->opacity() != kReady) return true;
    auto idle = [](const petal::Node* node) { return node->numberOfRunningActions() == 0; };

    if (touchIsOn(homeButton) && idle(levelPicture)) {
        TapButton();
        BridgeClass::ShowFullScreenAd();
        BridgeClass::RequestFullScreenAd();
        homeButton->setOpacity(kLeaving);
        runPressPulse(homeButton, goHome);
    } else if (touchIsOn(nextLevelArrow) && idle(nextLevelArrow) && nextLevelArrow->opacity() == kReady) {
        TapButton();
        ++whichLevel;
        runPressPulse(nextLevelArrow, [this] { showLevelImages(); });
        prevLevelArrow->setOpacity(kReady);
        if (whichLevel >= kLevelCount) nextLevelArrow->setOpacity(kDimmed);
    } else if (touchIsOn(prevLevelArrow) && idle(prevLevelArrow) && prevLevelArrow->opacity() == kReady) {
        TapButton();
        --whichLevel;
        runPressPulse(prevLevelArrow, [this] { showLevelImages(); });
        nextLevelArrow->setOpacity(kReady);
        if (whichLevel <= 1) prevLevelArrow->setOpacity(kDimmed);
    } else if (pictureHit() && idle(levelPicture)) {
        // No button sound: the burst brings its own sparkle.
        BridgeClass::ShowFullScreenAd();
        BridgeClass::RequestFullScreenAd();
        homeButton->setOpacity(kLeaving);
        setParticle(this, {designWidth() / 2, designHeight() / 2}, false);
        runPressPulse(levelPicture, [this] { nextPrevChange(); });
    }
    return true;
}

void LevelScreen::onKeyReleased(petal::KeyCode key) {
    if (key != petal::KeyCode::Back || levelBackground->numberOfRunningActions() != 0) return;
    BridgeClass::ShowFullScreenAd();
    // The delay moves nothing: it only keeps an action running on the background, so back presses
    // in the next 2.0 s, longer than the 1.0 s fade, are ignored.
    levelBackground->runAction(petal::delayTime(2.0f));
    goHome();
}
