// The restaurant's dialogue steps: the voiced lines, the food menu, the proposal and the end.
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Typewriter.h"
#include "game/levels/restaurant/RestorentScript.h"
#include "game/levels/restaurant/RestorentView.h"

using namespace petal;

namespace {

constexpr Vec2 kLabelHome{224, 175};  // where a fresh label waits before its step places it
constexpr float kBubblePause = 0.5f;  // the bubble's scale-to before the typing starts
constexpr float kMenuDelay = 2.0f;
constexpr float kClearTable = 3.0f;    // the proposal: table, chair and plates leave
constexpr float kProposalLine = 7.0f;  // ... the question is spoken and the lights start
constexpr float kLightPeriod = 1.0f;
const Vec2 kEndBurst{384, 512};  // the same point in both orientations
const char* const kLightTimer = "Light_start";

std::unique_ptr<Label> makeDialogueLabel() {
    auto label = Label::create("", "ARLRDBD.ttf", 25.f);
    label->setAlignment(TextHAlign::Left, TextVAlign::Top);
    label->setTextColor({100, 0, 0, 255});
    label->setDimensions(kDialogueBox);
    label->setOverflow(TextOverflow::Shrink);
    label->enableOutline({255, 255, 255, 255}, 1);
    label->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
    return label;
}

}  // namespace

const BubblePlacement& shownPlacement(const BubblePlacement& placement) {
    if (designWidth() <= designHeight() || placement.atTable) return placement;
    return placement.mirrored ? kProposalGirlWide : kProposalBoyWide;
}

void RestorentView::setDialogue() {
    if (dialogueLabel) dialogueLabel->removeFromParent();
    dialogueLabel = addChild(makeDialogueLabel(), 0);  // over every z 0 node, under the menu card
    dialogueLabel->setPosition(kLabelHome);

    if (dialogueIndex >= 0 && dialogueIndex < kRestorentStepCount) {
        switch (restorentScript()[static_cast<size_t>(dialogueIndex)].kind) {
            case RestorentStep::Spoken:
                speakLine(dialogueIndex);
                break;
            case RestorentStep::FoodMenu:
                openFoodMenu();
                break;
            case RestorentStep::Proposal:
                propose(dialogueIndex);
                break;
            case RestorentStep::End:
                endDate();
                break;
        }
    }
    ++dialogueIndex;
}

// The label stays empty until the typewriter fills it, so a line never shows whole before it
// is typed.
void RestorentView::speakLine(int step) {
    const RestorentLine& line = restorentScript()[static_cast<size_t>(step)];
    const BubblePlacement& placement = shownPlacement(line.placement);
    playVoice(line.voice);
    dialogueLabel->setPosition(placement.label);
    talkBubble->setFlippedX(placement.mirrored);
    if (!placement.atTable) {
        talkBubble->setPosition(placement.bubble);
        continueButton->setPosition(placement.continueAt);
    }
    typeAfterBubble(line.text, line.duration);
}

// The bubble is normally at scale 1 already, so this is a pause; after the menu it grows back in.
void RestorentView::typeAfterBubble(const std::string& text, float duration) {
    talkBubble->runAction(sequence(scaleTo(kBubblePause, 1.0f),
                                   callFunc([this, text, duration] { writeText(text, duration); })));
}

// The continue button stays away until step 7's line is typed: the card is left by confirming.
void RestorentView::openFoodMenu() {
    talkBubble->setScale(0.f);
    continueButton->setScale(0.f);
    foodPopup->runAction(sequence(delayTime(kMenuDelay), callFunc([this] { foodPopup->setVisible(true); })));
    auto veil = LayerColor::create({0, 0, 0, 150});
    veil->setScale(5.0f);
    veil->setOpacity(150);
    dimVeil = addChild(std::move(veil), 0);
}

// The table and chair leave, the girl comes forward and the boy walks round to her; 7 s in the
// night lights start changing and he asks.
void RestorentView::propose(int step) {
    const RestorentLine& line = restorentScript()[static_cast<size_t>(step)];
    chair->runAction(sequence(delayTime(kClearTable), callFunc([this] {
                                  rightPlate->setVisible(false);
                                  leftPlate->setVisible(false);
                              }),
                              moveTo(0.3f, restorentPlaces().chairOut)));
    table->runAction(sequence(delayTime(kClearTable), moveTo(0.3f, restorentPlaces().tableOut)));
    figureHolder->runAction(sequence(delayTime(kClearTable), scaleTo(0.2f, 0.8f), moveTo(0.3f, {60, -50})));
    boyAtTable->runAction(
        sequence(delayTime(kClearTable), callFunc([this] { boyAtTable->setTexture("RV_back_boy1.png"); }),
                 moveTo(0.3f, {300, 366}), delayTime(2.0f),
                 callFunc([this] { boyAtTable->setTexture("RV_back_boy2.png"); }), moveTo(0.3f, {450, 366})));
    talkBubble->setVisible(false);
    schedule([this](float) { Light_start(); }, kLightPeriod, kRepeatForever, kProposalLine, kLightTimer);

    nightLight->runAction(sequence(delayTime(kProposalLine), callFunc([this, line] {
                                       playVoice(line.voice);
                                       talkBubble->setVisible(true);
                                       const BubblePlacement& placement = shownPlacement(line.placement);
                                       talkBubble->setFlippedX(placement.mirrored);
                                       talkBubble->setPosition(placement.bubble);
                                       dialogueLabel->setPosition(placement.label);
                                       continueButton->setPosition(placement.continueAt);
                                       typeAfterBubble(line.text, line.duration);
                                   })));
}

void RestorentView::endDate() {
    talkBubble->setVisible(false);
    dialogueLabel->setVisible(false);
    continueButton->setVisible(false);
    playCompletion(kEndBurst);
}

void RestorentView::writeText(const std::string& text, float duration) {
    ::writeText(text, duration, {background, [this] { return dialogueLabel; }, continueButton, {}});
}
