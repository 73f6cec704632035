/*
 * Shows one centred image and hands over to the main menu by a timer; it installs no listeners, so
 * a tap cannot shorten the wait.
 */
#include "game/screens/SplashScreen.h"

#include "engine/core/Engine.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/SceneFactory.h"
#include "game/screens/MainScreen.h"

std::unique_ptr<petal::Scene> SplashScreen::createScene() { return makeSceneWith<SplashScreen>(); }

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    applyTallLayout(this);
    createSprite(this, "splash-screen.png", {designWidth() / 2, designHeight() / 2}, 0);
    scheduleOnce([this](float) { Replace(); }, 2.0f, "Replace");
    return true;
}

// Builds the menu at the call, not during init.
void SplashScreen::Replace() { petal::engine().director().replaceScene(MainScreen::createScene()); }
