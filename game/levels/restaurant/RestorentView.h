#pragma once
// Level 7: the dinner date that ends the story. The boy and the girl slide in at their table and
// talk in voiced bubbles, each line typed in after its voice starts; the player taps the continue
// button for the next line, picks two dishes from the menu card halfway through, and watches the
// table cleared for the boy's proposal under changing night lights. After the last line the
// level bursts and the next button leads back to the level select.
#include <array>
#include <memory>
#include <string>

#include "game/levels/character/GirlRig.h"
#include "game/levels/restaurant/RestorentPlaces.h"
#include "game/screens/LevelFrame.h"

namespace petal {
class Label;
class LayerColor;
class Sprite;
}  // namespace petal

class RestorentView : public LevelFrame, public GirlRig {
public:
    static std::unique_ptr<petal::Scene> createScene();

    static constexpr int kDishCount = 8;

    // The girl's full figure in figureHolder, off screen until she slides in.
    void createCharacter();
    // Re-creates the empty dialogueLabel, plays step dialogueIndex (if it is 0..15) and advances it.
    void setDialogue();
    // Types the line into dialogueLabel (timers on background, no per-byte sound), then grows
    // continueButton in one second after the last byte.
    void writeText(const std::string& text, float duration);
    // One change of the night light: a random one of "RV_nightlight%d.png" 1..5.
    void Light_start();

    // ---- scene --------------------------------------------------------------------------
    petal::Sprite* background = nullptr;  // also carries the typewriter's steps
    petal::Sprite* chair = nullptr;
    petal::Sprite* table = nullptr;
    petal::Sprite* boyAtTable = nullptr;  // later the boy from behind
    petal::Sprite* nightLight = nullptr;
    // Hidden until the food is confirmed. rightPlate's opacity says which plate the next pick
    // fills: 255 the left one (first of a pair), 254 the right one.
    petal::Sprite* rightPlate = nullptr;
    petal::Sprite* leftPlate = nullptr;
    petal::Sprite* foodPopup = nullptr;  // the menu card, z 1; visible only while choosing
    std::array<petal::Vec2, kDishCount + 1> foodSlotPositions{};  // index 1..8
    std::array<petal::Sprite*, kDishCount + 1> foodChoices{};     // index 1..8, inside foodPopup
    petal::Sprite* confirmButton = nullptr;                       // inside foodPopup
    petal::Sprite* talkBubble = nullptr;
    petal::Sprite* continueButton = nullptr;  // scale 0 until a line is typed
    petal::LayerColor* dimVeil = nullptr;     // over the scene while the menu card is up
    petal::Label* dialogueLabel = nullptr;    // re-created by every dialogue step

    // ---- state --------------------------------------------------------------------------
    int pickCount = 0;      // 1, 2, 1, 2, ... once picking starts
    int dialogueIndex = 0;  // the next dialogue step

protected:
    WideZoom wideZoom() const override { return kRestorentZoom; }
    void buildLevel() override;
    void levelTouchBegan(bool frameButtonHit) override;

private:
    void buildTable();
    void buildFoodMenu();
    void playOpening();

    bool popupHit(const petal::Sprite* item) const;
    void confirmFood();
    void continueTap();
    void pickDish(int i);

    void speakLine(int step);
    void typeAfterBubble(const std::string& text, float duration);
    void openFoodMenu();
    void propose(int step);
    void endDate();
};
