#include "game/levels/chat/ChatView.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/Helpers.h"
#include "game/app/Layout.h"
#include "game/app/Typewriter.h"
#include "game/levels/chat/ChatScript.h"

namespace {

// Where the chat's pieces go on each canvas. The tall canvas stacks the girl's room (the
// background) over the boy's; the wide background paints the girl on its right, so there the
// boy's room stands smaller at the lower left with his bubble in it and her bubble above.
// Each label and arrow keeps its place in its bubble.
struct ChatPlaces {
    petal::Vec2 boyFrom, boy;
    float boyScale;
    petal::Vec2 girlBubbleFrom, girlBubble, boyBubbleFrom, boyBubble;
    petal::Vec2 completionBurst;
};
constexpr ChatPlaces kWide{{250, -90}, {250, 210},  0.75f,     {1352, 585},
                           {520, 585}, {-462, 214}, {96, 214}, {512, 384}};
constexpr ChatPlaces kTall{{384, -26}, {384, 274},  1.f,        {1214, 795},
                           {514, 795}, {-462, 273}, {238, 273}, {384, 512}};
const ChatPlaces& places() { return byCanvas(kWide, kTall); }

// The label and the arrow, from their bubble's place.
struct SpeakerPlaces {
    petal::Vec2 label;
    petal::Vec2 arrow;
};
constexpr SpeakerPlaces kBoyInBubble{{19, -13}, {169, -162}};
constexpr SpeakerPlaces kGirlInBubble{{-13, -10}, {148, -157}};

SpeakerPlaces placesOf(ChatSpeaker speaker) {
    const bool boy = speaker == ChatSpeaker::Boy;
    const petal::Vec2 bubble = boy ? places().boyBubble : places().girlBubble;
    const SpeakerPlaces& inBubble = boy ? kBoyInBubble : kGirlInBubble;
    return {bubble + inBubble.label, bubble + inBubble.arrow};
}

constexpr int kCompletionStep = kChatLineCount;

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
    const ChatPlaces& at = places();
    boyPortrait = createSprite(this, "CV_Boy.png", at.boyFrom, 0, at.boyScale, at.boyScale);
    boyPortrait->runAction(sequence(delayTime(0.3f), moveTo(0.3f, at.boy)));

    girlBubble = createSprite(this, "CV_popup.png", at.girlBubbleFrom, 0);
    girlBubbleFace = createSprite(girlBubble, "CV_panel_face_girl.png", {334.f, 308.f}, 0);
    boyBubble = createSprite(this, "CV_popup.png", at.boyBubbleFrom, 0);
    boyBubbleFace = createSprite(boyBubble, "CV_panel_face_boy.png", {54.f, 305.f}, 0);
    boyBubble->setFlippedX(true);  // the image only: the face keeps its place
    girlBubble->runAction(sequence(delayTime(0.6f), moveTo(0.3f, at.girlBubble)));
    boyBubble->runAction(sequence(delayTime(0.6f), moveTo(0.3f, at.boyBubble)));

    createFrameButtons();
    chatArrow = createSprite(this, "PanelNext.png", placesOf(ChatSpeaker::Boy).arrow, 0, 0.f, 0.f);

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
        playCompletion(places().completionBurst);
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
