#pragma once
// Level 1: the house climb. The boy climbs the rope while the jump button is held; the time
// he spends at the top fills the progress bar. The father looks out at random moments: a boy
// still holding on then is caught (game over, with a replay popup); a full bar wins the level.
#include <cstdint>
#include <memory>

#include "game/app/Placements.h"
#include "game/levels/character/GirlRig.h"
#include "game/screens/LevelFrame.h"

namespace petal {
class ProgressTimer;
class Sprite;
}  // namespace petal

class HouseClaim : public LevelFrame, public GirlRig {
public:
    static std::unique_ptr<petal::Scene> createScene();

    // Every 10 s: the father looks out 5 to 9 s later, announced by the warning sign.
    void FatherCome();
    // The caught test: the father looking out while the boy holds on ends the game.
    void update(float dt) override;
    void createCharacter();

    // ---- scene --------------------------------------------------------------------------
    petal::Sprite* background = nullptr;
    petal::Sprite* father = nullptr;  // his horizontal scale is the danger signal
    petal::Sprite* warningSign = nullptr;
    petal::Sprite* progressFrame = nullptr;
    petal::ProgressTimer* climbProgress = nullptr;  // runs only while the boy is at the top
    petal::Sprite* grille = nullptr;
    petal::Sprite* climbingBoy = nullptr;
    petal::Sprite* rope = nullptr;
    petal::Sprite* handsCarrier = nullptr;  // transparent twin of the climbing boy, carries the hands
    petal::Sprite* leftHand = nullptr;
    petal::Sprite* rightHand = nullptr;
    petal::Sprite* frontBoy = nullptr;
    petal::Sprite* boyGoggles = nullptr;
    petal::Sprite* boyCap = nullptr;
    // Opacity is its state: 255 ready, 254 pressed, 253 level won, 150 game over.
    petal::Sprite* jumpButton = nullptr;
    petal::Sprite* gogglesPanelButton = nullptr;
    petal::Sprite* capPanelButton = nullptr;
    petal::Sprite* gogglesIcon = nullptr;
    petal::Sprite* capIcon = nullptr;
    petal::Sprite* gameOverPopup = nullptr;  // scale 0 hidden, 1 shown
    petal::Sprite* popupMenuButton = nullptr;
    petal::Sprite* popupReplayButton = nullptr;

    // ---- state --------------------------------------------------------------------------
    bool isClimbing = false;  // from a jump press until its release, the win or the game over
    int accessoryIndex = 0;   // image number the next accessory tap shows, 1..8, shared by both

protected:
    // Its adverts come with the replay of its game-over popup, not with the next button.
    bool nextCallsAdverts() const override { return false; }
    // The house from the boy at its door to the bar above the window is taller than the wide
    // canvas.
    WideZoom wideZoom() const override {
        return {placements::kHouseWideZoom, placements::kHouseWideFoot, placements::kHouseWideMiddle};
    }
    // The popup's buttons are tested before the frame buttons.
    bool frameButtonsFirst() const override { return false; }
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;
    void levelTouchEnded(const petal::Touch& touch) override;

private:
    void buildHouse();
    void buildBoy();
    void buildPanel();
    void buildPopup();
    void startProgressClock();

    bool touchPopupButtons();
    void jumpPress();
    void reachTop();
    void jumpRelease();
    void letGo(uint8_t jumpState);
    void slideDown();
    void backOnGround();
    void accessoryTap(petal::Sprite* icon, petal::Sprite* worn, const char* imageFormat);
    void stopClimbActions();
    void gameOver();
    void win();
};
