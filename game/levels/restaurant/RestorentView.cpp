#include "game/levels/restaurant/RestorentView.h"

#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/core/Engine.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Placements.h"

using namespace petal;

namespace {

static_assert(placements::kDishCount == RestorentView::kDishCount);
constexpr Color3B kDishFree{255, 255, 255};
constexpr Color3B kDishChosen{150, 150, 150};
constexpr uint8_t kFirstOfPair = 255;   // rightPlate's opacity: the next pick fills the left plate
constexpr uint8_t kSecondOfPair = 254;  // ... the right one
constexpr int kNightLightCount = 5;
constexpr float kTapHold = 1.0f;  // seconds a continue tap keeps touches off
constexpr float kButtonShrink = 0.5f;

}  // namespace

std::unique_ptr<Scene> RestorentView::createScene() { return makeLevelScene<RestorentView>(); }

// ---- construction -----------------------------------------------------------------------------

void RestorentView::buildLevel() {
    CreatePlayArea();
    background = createSprite(this, "RV_bg.png", {designWidth() / 2, designHeight() / 2}, 0);
    coverShownArea(background, this);
    chair = createSprite(this, "RV_chair.png", restorentPlaces().chairOut, 0);
    createCharacter();
    buildTable();
    buildFoodMenu();
    playOpening();

    createFrameButtons();
    continueButton = createSprite(this, "PanelNext.png", {567, 731}, 0, 0.f, 0.f);
    dialogueIndex = 0;
    pickCount = 0;
}

void RestorentView::createCharacter() {
    buildFullFigure(*this, this, FigureStage::Restaurant);
    figureHolder->setPosition(restorentPlaces().figureOut);
}

// Everyone but the night light starts off screen; the plates wait hidden on the table.
void RestorentView::buildTable() {
    boyAtTable = createSprite(this, "RV_table_BOY.png", restorentPlaces().boyOut, 0);
    nightLight = createSprite(this, "RV_nightlight1.png", {387, 817}, 0);
    table = createSprite(this, "RV_tabel.png", restorentPlaces().tableOut, 0);
    rightPlate = createSprite(this, "RV_food_1.png", {510, 300}, 0);
    leftPlate = createSprite(this, "RV_food_2.png", {294, 300}, 0);
    foodPopup = createSprite(this, "RV_FOODPOPPUP.png", {392, 534}, 1);
    foodPopup->setVisible(false);
    rightPlate->setVisible(false);
    leftPlate->setVisible(false);
}

void RestorentView::buildFoodMenu() {
    for (int i = 1; i <= kDishCount; ++i) {
        foodSlotPositions[i] = placements::kDishSlots[i - 1];
        foodChoices[i] = createSprite(foodPopup, numbered("RV_food_%d.png", i), foodSlotPositions[i], 0);
    }
    confirmButton = createSprite(foodPopup, "setting_Right.png", {667.5f, 456}, 0);
    talkBubble = createSprite(this, "RV_talk_popup.png", {403, 712}, 0);
    talkBubble->setVisible(false);
}

// Booth and table slide in from the sides, then the two of them; the first line comes at 2 s.
void RestorentView::playOpening() {
    chair->runAction(sequence(delayTime(0.6f), moveTo(0.3f, {404, 248})));
    table->runAction(sequence(delayTime(0.6f), moveTo(0.3f, {390, 69})));
    boyAtTable->runAction(sequence(delayTime(0.9f), moveTo(0.3f, {526, 266})));
    figureHolder->runAction(sequence(delayTime(0.9f), moveTo(0.3f, {-85, -225})));
    // The menu card is only a timer here.
    foodPopup->runAction(sequence(delayTime(2.0f), callFunc([this] {
                                      talkBubble->setVisible(true);
                                      setDialogue();
                                  })));
}

// ---- touches ----------------------------------------------------------------------------------

void RestorentView::levelTouchBegan(bool frameButtonHit) {
    if (!frameButtonHit) {
        if (foodPopup->isVisible() && popupHit(confirmButton))
            confirmFood();
        else if (continueButton->boundingBox().containsPoint(touchPoint))
            continueTap();
    }
    // The dishes answer whatever the chain above found, but only while the card shows.
    for (int i = 1; i <= kDishCount; ++i) {
        if (foodPopup->isVisible() && popupHit(foodChoices[i])) {
            pickDish(i);
            return;
        }
    }
}

bool RestorentView::popupHit(const Sprite* item) const {
    const Vec2 inPopup = foodPopup->convertToNodeSpace(convertToWorldSpace(touchPoint));
    return item->boundingBox().containsPoint(inPopup);
}

void RestorentView::confirmFood() {
    TapButton();
    confirmButton->stopAllActions();
    if (dimVeil) dimVeil->removeFromParent();
    dimVeil = nullptr;
    pressPulse(confirmButton, [] {});
    foodPopup->setVisible(false);
    rightPlate->setVisible(true);
    leftPlate->setVisible(true);
    setDialogue();  // step 7: the menu card is only ever up at step 7
}

void RestorentView::continueTap() {
    TapButton();
    HoldTouchOFF(kTapHold);
    continueButton->runAction(sequence(scaleTo(kButtonShrink, 0.f), callFunc([this] { setDialogue(); })));
}

// Picks fill the plates in pairs, left then right; the confirm button beckons once a pair is
// complete, and a third pick starts a new pair with every dish white again.
void RestorentView::pickDish(int i) {
    TapItem();
    if (rightPlate->opacity() == kFirstOfPair) {
        ++pickCount;
        for (int j = 1; j <= kDishCount; ++j) foodChoices[j]->setColor(kDishFree);
        if (pickCount == 3) {
            pickCount = 1;
            confirmButton->stopAllActions();
            confirmButton->setScale(0.f);
        }
        rightPlate->setOpacity(kSecondOfPair);
        leftPlate->setTexture(numbered("RV_food_%d.png", i));
        foodChoices[i]->setColor(kDishChosen);
    } else if (rightPlate->opacity() == kSecondOfPair) {
        ++pickCount;
        rightPlate->setOpacity(kFirstOfPair);
        rightPlate->setTexture(numbered("RV_food_%d.png", i));
        confirmButton->runAction(repeatForever(sequence(scaleTo(0.2f, 0.9f), scaleTo(0.1f, 1.0f))));
        foodChoices[i]->setColor(kDishChosen);
    }
}

// ---- night lights -----------------------------------------------------------------------------

void RestorentView::Light_start() {
    const int n = static_cast<int>(engine().random().next() % static_cast<uint32_t>(kNightLightCount)) + 1;
    nightLight->setTexture(numbered("RV_nightlight%d.png", n));
}
