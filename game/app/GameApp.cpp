#include "game/app/GameApp.h"

#include "engine/core/Engine.h"
#include "game/app/BridgeClass.h"
#include "game/app/Globals.h"
#include "game/app/Layout.h"
#include "game/app/SoundVolume.h"
#include "game/screens/SplashScreen.h"

petal::SurfaceAttributes GameApp::surfaceAttributes() const {
    petal::SurfaceAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool GameApp::launch() {
    petal::Engine& engine = petal::engine();
    petal::Director& director = engine.director();
    if (!director.hasView()) director.setView("gameView");
    isIphone5 = true;

    director.setDisplayStats(false);
    director.setProjection2D();
    director.setAnimationInterval(1.0 / 60.0);

    // The orientation is decided once, here, from the window's shape.
    fixDesignCanvas();

    petal::KeyValueStore& store = engine.store();
    // The store outlives the process, so a squeeze left by the last run's banner is reset to full
    // height here.
    store.setFloat(kAdScaleRatioKey, 1.0f);
    store.flush();
    store.setBool(kAdLoadedKey, false);
    store.flush();

    engine.audio().playMusic("music.mp3", true);
    director.runWithScene(SplashScreen::createScene());
    return true;
}

// The music keeps running in the background; it is only made inaudible.
void GameApp::enterBackground() {
    petal::engine().director().pause();
    setSoundVolumes(kSilentVolume);
}

bool GameApp::soundSwitchOn() const { return Music == 1; }

void GameApp::setSoundSwitch(bool on) {
    Music = on ? 1 : 0;
    setSoundVolumes(on ? kFullVolume : kSilentVolume);
}

void GameApp::returnToForeground() {
    petal::engine().director().resume();
    // Sound switched off by the player stays off on return.
    if (Music == 1) setSoundVolumes(kFullVolume);
}
