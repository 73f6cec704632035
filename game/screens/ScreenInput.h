#pragma once
// The touch plumbing the screens share: one touch listener and one back-key listener wired to a
// screen's handlers, and the debug line written at every touch end (see TouchLayer).
//
//   void LevelScreen::setTouchRegister() { listenToScreen(this); }
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/core/Engine.h"
#include "engine/core/Events.h"

struct ScreenListeners {
    petal::TouchListener* touch = nullptr;
    petal::KeyListener* backKey = nullptr;
};

// Registers on `screen` a touch listener calling its onTouchBegan / onTouchMoved / onTouchEnded /
// onTouchCancelled (touches are never swallowed, so listeners below still hear them) and a key
// listener calling its onKeyReleased. The dispatcher owns both; they end with the screen.
template <class Screen>
ScreenListeners listenToScreen(Screen* screen) {
    auto touch = std::make_unique<petal::TouchListener>();
    touch->swallowTouches = false;
    touch->onBegan = [screen](const petal::Touch& t) { return screen->onTouchBegan(t); };
    touch->onMoved = [screen](const petal::Touch& t) { screen->onTouchMoved(t); };
    touch->onEnded = [screen](const petal::Touch& t) { screen->onTouchEnded(t); };
    touch->onCancelled = [screen](const petal::Touch& t) { screen->onTouchCancelled(t); };
    auto key = std::make_unique<petal::KeyListener>();
    key->onKeyReleased = [screen](petal::KeyCode k) { screen->onKeyReleased(k); };
    petal::EventDispatcher& events = petal::engine().events();
    return {events.addTouchListener(std::move(touch), screen), events.addKeyListener(std::move(key), screen)};
}

// Writes "pos[n]=Vec2(x,y);" with n = logCount and the point to two decimals, then counts it.
void logTouchEnd(int& logCount, petal::Vec2 touchPoint);
