#pragma once
// The level select: one framed level picture with its number, arrows paging whichLevel
// through 1..7, and a home button. Tapping the picture starts the level.
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/core/Events.h"
#include "game/screens/TouchLayer.h"

namespace petal {
class Sprite;
}

class LevelScreen : public TouchLayer {
public:
    static constexpr uint8_t kReady = 255;    // home button: the screen takes taps
    static constexpr uint8_t kLeaving = 254;  // home button: a scene change is under way
    static constexpr uint8_t kDimmed = 150;   // arrow: no further level that way

    static std::unique_ptr<petal::Scene> createScene();
    bool init() override;

    // Installs the touch and back-key listeners (not kept).
    void setTouchRegister();
    // Starts the level numbered whichLevel through a 1.0 s fade (nothing outside 1..7).
    void nextPrevChange();

    bool onTouchBegan(const petal::Touch& touch);
    void onKeyReleased(petal::KeyCode key);

    float tallOffset = 0.f;
    petal::Sprite* levelBackground = nullptr;
    petal::Sprite* levelFrame = nullptr;
    petal::Sprite* levelPicture = nullptr;
    petal::Sprite* levelNumberSprite = nullptr;
    petal::Sprite* nextLevelArrow = nullptr;
    petal::Sprite* prevLevelArrow = nullptr;
    petal::Sprite* homeButton = nullptr;

private:
    void showLevelImages();
    void applyArrowRule();
    bool pictureHit() const;
};
