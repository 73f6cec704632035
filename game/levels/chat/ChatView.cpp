#include "game/levels/chat/ChatView.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Typewriter.h"
#include "game/levels/chat/ChatScript.h"

namespace {

struct SpeakerPlaces {
    petal::Vec2 label;
    petal::Vec2 arrow;
};

// Layer coordinates, the same in both orientations.
SpeakerPlaces placesOf(ChatSpeaker speaker) {
    if (speaker == ChatSpeaker::Boy) return {{257.f, 260.f}, {407.f, 111.f}};
    return {{501.f, 785.f}, {662.f, 638.f}};
}

constexpr int kCompletionStep = kChatLineCount;
const petal::Vec2 kCompletionBurst{384.f, 512.f};

std::unique_ptr<petal::Label> makeChatLabel() {
    auto label = petal::Label::create("", "ARLRDBD.ttf", 30.f);
    label->setTextColor({100, 0, 0, 255});
    label->enableOutline({255, 255, 255, 255}, 2);
    label->enableShadow({0, 0, 0, 255}, {2.f, -2.f}, 0);
    label->setDimensions({331.f, 184.f});
    label->setAlignment(petal::TextHAlign::Left, petal::TextVAlign::Top);
    label->setWrap(true);
    label->setOverflow(petal::TextOverflow::Shrink);
    return label;
}

}  // namespace

std::unique_ptr<petal::Scene> ChatView::createScene() { return makeLevelScene<ChatView>(); }

void ChatView::buildLevel() {
    using namespace petal;
    CreatePlayArea();
    girlPortrait = createSprite(this, "CV_Girl.png", {designWidth() / 2, designHeight() / 2}, 0);

    // The boy slides up from below the screen edge, then both bubbles slide in from the sides;
    // everything is in place 0.9 s after construction.
    boyPortrait = createSprite(this, "CV_Boy.png", {384.f, -26.f}, 0);
    boyPortrait->runAction(sequence(delayTime(0.3f), moveTo(0.3f, {384.f, 274.f})));

    girlBubble = createSprite(this, "CV_popup.png", {1214.f, 795.f}, 0);
    girlBubbleFace = createSprite(girlBubble, "CV_panel_face_girl.png", {334.f, 308.f}, 0);
    boyBubble = createSprite(this, "CV_popup.png", {-462.f, 273.f}, 0);
    boyBubbleFace = createSprite(boyBubble, "CV_panel_face_boy.png", {54.f, 305.f}, 0);
    boyBubble->setFlippedX(true);  // the image only: the face keeps its place
    girlBubble->runAction(sequence(delayTime(0.6f), moveTo(0.3f, {514.f, 795.f})));
    boyBubble->runAction(sequence(delayTime(0.6f), moveTo(0.3f, {238.f, 273.f})));

    createFrameButtons();
    chatArrow = createSprite(this, "PanelNext.png", {407.f, 111.f}, 0, 0.f, 0.f);

    dialogueIndex = 0;
    setDialogue();  // the first message types before touches are enabled
}

void ChatView::setDialogue() {
    using namespace petal;
    if (chatLabel) chatLabel->removeFromParent();
    chatLabel = addChild(makeChatLabel(), 0);  // above every node added before it
    chatLabel->setPosition(224.f, 175.f);

    if (dialogueIndex >= 0 && dialogueIndex < kChatLineCount) {
        const chatLine& line = chatScript()[static_cast<size_t>(dialogueIndex)];
        const SpeakerPlaces places = placesOf(line.speaker);
        chatArrow->setPosition(places.arrow);
        chatLabel->setPosition(places.label);
        Sprite* bubble = line.speaker == ChatSpeaker::Boy ? boyBubble : girlBubble;
        // The bubble is already at scale 1: a 0.5 s pause before the typing starts.
        bubble->runAction(sequence(scaleTo(0.5f, 1.0f),
                                   callFunc([this, text = std::string(line.text), duration = line.duration] {
                                       writeText(text, duration);
                                   })));
    } else if (dialogueIndex == kCompletionStep) {
        // No text and no arrow: the way on is the pulsing next button.
        playCompletion(kCompletionBurst);
    }
    ++dialogueIndex;
}

void ChatView::writeText(const std::string& text, float duration) {
    ::writeText(text, duration,
                {girlPortrait, [this] { return chatLabel; }, chatArrow, [] { playSFX("TapItem.mp3"); }});
}

void ChatView::levelTouchBegan(bool frameButtonHit) {
    using namespace petal;
    if (frameButtonHit) return;
    // At scale 0 the arrow has no area, so it only answers once a message is complete.
    if (!chatArrow->boundingBox().containsPoint(touchPoint)) return;
    TapButton();
    HoldTouchOFF(1.0f);
    chatArrow->runAction(sequence(scaleTo(0.5f, 0.f), callFunc([this] { setDialogue(); })));
}
