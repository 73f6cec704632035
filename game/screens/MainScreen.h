#pragma once
// The main menu: title drop with its shine and sparkle show, the characters, the spinning play
// button to the level select, and the sound, more-apps and share buttons sliding out on the
// left. The back key opens and closes the exit popup.
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/core/Events.h"
#include "game/screens/TouchLayer.h"

namespace petal {
class Sprite;
}

class MainScreen : public TouchLayer {
public:
    static constexpr int exitPopupTag = 333;

    static std::unique_ptr<petal::Scene> createScene();
    bool init() override;

    // Installs the touch and back-key listeners (not kept).
    void setTouchRegister();
    // Sparkle trails along the title and the spoken title.
    void titleAction();

    bool onTouchBegan(const petal::Touch& touch);
    void onKeyReleased(petal::KeyCode key);

    float tallOffset = 0.f;
    petal::Sprite* menuBackground = nullptr;
    petal::Sprite* heroSprite = nullptr;
    petal::Sprite* playButton = nullptr;
    petal::Sprite* playRay = nullptr;
    petal::Sprite* titleSprite = nullptr;
    petal::Sprite* soundButton = nullptr;
    petal::Sprite* moreAppsButton = nullptr;
    petal::Sprite* shareButton = nullptr;

private:
    void addTitleShine();
    void addPlaySignMarquee();
    void shareSnapshot();
    void toggleSound();
};
