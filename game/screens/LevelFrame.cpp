#include "game/screens/LevelFrame.h"

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/BridgeClass.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/screens/LevelChain.h"
#include "game/screens/PressPulse.h"
#include "game/screens/ScreenInput.h"

namespace {
// Twice the length of the scene fade, so a level entered by fade takes no input until the fade is
// over.
constexpr float kListenDelay = 2.0f;
constexpr float kFade = 1.0f;
const char* const kEnableTouchTimer = "EnableTouch";
const char* const kEnableBackKeyTimer = "EnableBackKey";
}  // namespace

bool LevelFrame::init() {
    if (!Layer::init()) return false;
    applyTallLayout(this);
    applyWideZoom(this, wideZoom());
    buildLevel();
    if (!menuButton) createFrameButtons();
    logCount = 0;
    scheduleOnce([this](float) { registerTouch(); }, kListenDelay, "registerTouch");
    return true;
}

void LevelFrame::createFrameButtons() {
    const bool spa = frameStyle() == FrameStyle::Spa;
    const float inset = spa ? 55.f : 60.f;
    const unsigned z = spa ? 100 : 0;
    const float top = designHeight() - inset + edgeOffset(tallOffset);
    menuButton = createSprite(this, "setting_Menu.png", unzoomed({inset, top}, wideZoom()), z);
    nextButton =
        createSprite(this, "setting_next.png", unzoomed({designWidth() - inset, top}, wideZoom()), z);
    nextButton->setScale(0.f);
}

void LevelFrame::registerTouch() {
    const ScreenListeners listeners = listenToScreen(this);
    touchListener = listeners.touch;
    backKeyListener = listeners.backKey;
}

// After this the pointers must not be used again. Once they are null, the enable and disable
// methods do nothing, as is also the case before registerTouch has run.
void LevelFrame::onExit() {
    Layer::onExit();
    touchListener = nullptr;
    backKeyListener = nullptr;
}

void LevelFrame::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}
void LevelFrame::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}
void LevelFrame::HoldTouchOFF(float seconds) {
    DisableTouch();
    // A new hold replaces the old timer. With a hold of 3 s followed by another 3 s two seconds
    // later, touch returns at 5 s and not at 3 s.
    unschedule(kEnableTouchTimer);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchTimer);
}

void LevelFrame::DisableBackKey() {
    if (backKeyListener) backKeyListener->setEnabled(false);
}
void LevelFrame::EnableBackKey() {
    if (backKeyListener) backKeyListener->setEnabled(true);
}
void LevelFrame::HoldKeyBackOFF(float seconds) {
    DisableBackKey();
    unschedule(kEnableBackKeyTimer);
    scheduleOnce([this](float) { EnableBackKey(); }, seconds, kEnableBackKeyTimer);
}

void LevelFrame::DoneLevel() { playCompletion({designWidth() / 2, designHeight() / 2}); }

void LevelFrame::playCompletion(petal::Vec2 burstAt) {
    setParticle(this, burstAt, true);
    nextButton->runAction(
        petal::repeatForever(petal::sequence(petal::scaleTo(0.2f, 1.1f), petal::scaleTo(0.2f, 1.0f))));
}

void LevelFrame::pressPulse(petal::Node* button, std::function<void()> then) {
    runPressPulse(button, std::move(then));
}

void LevelFrame::goToLevelSelect() {
    petal::engine().director().replaceSceneWithFade(createLevelSelectScene(), kFade);
}

int LevelFrame::levelNumber() const { return levelNumberOf(typeName()); }

void LevelFrame::goToNextLevel() {
    auto next = createLevelScene(levelNumber() + 1);
    // An unknown level number yields null, and the current scene then stays.
    if (next) petal::engine().director().replaceSceneWithFade(std::move(next), kFade);
}

// ---- touches --------------------------------------------------------------------------------

bool LevelFrame::onTouchBegan(const petal::Touch& touch) {
    keepTouchPoint(touch);
    if (frameStyle() == FrameStyle::Spa && menuButton->opacity() != 255) return true;
    // When frameButtonsFirst is false the buttons are not tried here and the subclass is told that
    // none was hit.
    const bool hit = frameButtonsFirst() && touchFrameButtons();
    levelTouchBegan(hit);
    return true;
}

bool LevelFrame::touchFrameButtons() {
    if (touchIsOn(menuButton)) {
        pressMenuButton();
        return true;
    }
    if (touchIsOn(nextButton)) {
        pressNextButton();
        return true;
    }
    return false;
}

void LevelFrame::pressMenuButton() {
    TapButton();
    if (frameStyle() == FrameStyle::Spa) {
        // The step from 255 to 254 cannot be seen, but it blocks further Spa touches during the
        // 0.4 s of animation, so a second tap cannot start another scene change.
        menuButton->setOpacity(254);
        menuButton->runAction(petal::sequence(petal::scaleTo(0.2f, 0.9f), petal::scaleTo(0.2f, 1.0f),
                                              petal::callFunc([this] { goToLevelSelect(); })));
        return;
    }
    pressPulse(menuButton, [this] { goToLevelSelect(); });
}

void LevelFrame::pressNextButton() {
    TapButton();
    if (frameStyle() == FrameStyle::Spa) {
        // The next button marks the menu button as well, since that is the one flag the touch
        // handlers look at.
        menuButton->setOpacity(254);
        BridgeClass::ShowFullScreenAd();
        BridgeClass::RequestFullScreenAd();
        nextButton->runAction(petal::sequence(petal::scaleTo(0.2f, 0.9f), petal::scaleTo(0.2f, 1.0f),
                                              petal::callFunc([this] { goToNextLevel(); })));
        return;
    }
    pressPulse(nextButton, [this] { goToNextLevel(); });
    // The advert shows while the button pulses.
    if (nextCallsAdverts()) {
        BridgeClass::ShowFullScreenAd();
        BridgeClass::RequestFullScreenAd();
    }
}

void LevelFrame::onTouchMoved(const petal::Touch& touch) {
    keepTouchPoint(touch);
    levelTouchMoved(touch);
}

void LevelFrame::onTouchEnded(const petal::Touch& touch) {
    keepTouchPoint(touch);
    levelTouchEnded(touch);
    logTouchEnd(logCount, touchPoint);
}

// A touch the system takes away ends like a lifted finger, so a level does not keep holding what
// was being dragged.
void LevelFrame::onTouchCancelled(const petal::Touch& touch) { onTouchEnded(touch); }

void LevelFrame::onKeyReleased(petal::KeyCode key) {
    if (key != petal::KeyCode::Back) return;
    // Both inputs are switched off first, so neither a second back key nor a tap can start another
    // transition during the fade.
    DisableBackKey();
    DisableTouch();
    // Looped effects do not end by themselves and would otherwise go on sounding in the level
    // select.
    petal::engine().audio().stopAllEffects();
    goToLevelSelect();
}
