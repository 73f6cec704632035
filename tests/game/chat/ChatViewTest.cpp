// The chat level on the virtual clock: the typewriter, the arrow, the script and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/levels/chat/ChatView.h"
#include "tests/game/GameFixture.h"
#include "tests/game/chat/ExpectedChatScript.h"

namespace {

using petal::Vec2;
constexpr double kFrame = 1.0 / 60.0;

class ChatViewTest : public GameFixture {
protected:
    ChatView* chat() const { return layer<ChatView>(); }

    void startChat() {
        startLevel(ChatView::createScene());
        ASSERT_NE(chat(), nullptr);
    }

    // Taps the canvas point where a layer point of the chat shows (the layer is squeezed).
    void tapLayer(Vec2 p) {
        const Vec2 world = chat()->convertToWorldSpace(p);
        tap(world.x, world.y);
    }
    void tapArrow() { tapLayer(chat()->chatArrow->position()); }
};

TEST_F(ChatViewTest, TypesHeyBabyByteByByteAndNeverShowsABrokenEllipsis) {
    startChat();
    const std::string text = "Hey Baby…";
    ASSERT_EQ(text.size(), 11u);

    // When each length of the typed text first shows, and what the label draws then.
    std::vector<double> typedAt(text.size() + 1, -1.0);
    std::vector<std::string> shownAt(text.size() + 1);
    double arrowGrowsAt = -1.0, arrowFullAt = -1.0;
    for (int f = 0; f < 4 * 60; ++f) {
        frames(1);
        const petal::Label* label = chat()->chatLabel;
        ASSERT_TRUE(petal::isValidUtf8(label->displayedText())) << "at " << session().clock();
        const size_t n = label->string().size();
        ASSERT_LE(n, text.size());
        EXPECT_EQ(label->string(), text.substr(0, n));
        if (typedAt[n] < 0) {
            typedAt[n] = session().clock();
            shownAt[n] = label->displayedText();
        }
        const float arrow = chat()->chatArrow->scale();
        if (arrow > 0.f && arrowGrowsAt < 0) arrowGrowsAt = session().clock();
        if (arrow == 1.f && arrowFullAt < 0) arrowFullAt = session().clock();
    }

    // The bubble pauses 0.5 s, then one byte every 0.1 s.
    for (size_t k = 1; k <= text.size(); ++k)
        EXPECT_NEAR(typedAt[k], 0.5 + 0.1 * double(k), kFrame / 2) << "byte " << k;
    EXPECT_EQ(shownAt[8], "Hey Baby");
    EXPECT_EQ(shownAt[9], "Hey Baby") << "the ellipsis' first byte alone";
    EXPECT_EQ(shownAt[10], "Hey Baby") << "two of its three bytes";
    EXPECT_EQ(shownAt[11], "Hey Baby…");
    // The arrow starts growing 1 s after the last byte (2.1 s after typing began) for 0.5 s.
    EXPECT_NEAR(arrowGrowsAt, 0.5 + 2.1 + kFrame, kFrame / 2);
    EXPECT_NEAR(arrowFullAt, 0.5 + 2.6, kFrame / 2);

    // Every byte clicks, each click cutting the one before off.
    EXPECT_EQ(effectCount("TapItem.mp3"), text.size());
    size_t stops = 0;
    for (const gametest::SoundEvent& e : soundEvents()) stops += e.kind == gametest::SoundEvent::StopEffect;
    EXPECT_GE(stops, text.size() - 1);
}

TEST_F(ChatViewTest, TheLabelHasTheChatStyle) {
    startChat();
    const petal::LabelStyle& style = chat()->chatLabel->style();
    EXPECT_EQ(style.fontFile, "ARLRDBD.ttf");
    EXPECT_EQ(style.fontSize, 30.f);
    EXPECT_EQ(style.textColor, (petal::Color4B{100, 0, 0, 255}));
    EXPECT_TRUE(style.outline);
    EXPECT_EQ(style.outlineColor, (petal::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(style.outlineWidth, 2);
    EXPECT_TRUE(style.shadow);
    EXPECT_EQ(style.shadowColor.r, 0);
    EXPECT_EQ(style.shadowOffset, (Vec2{2, -2}));
    EXPECT_EQ(style.shadowBlur, 0);
    EXPECT_EQ(style.dimensions, (petal::Size{331, 184}));
    EXPECT_EQ(style.hAlign, petal::TextHAlign::Left);
    EXPECT_TRUE(style.wrap);
    EXPECT_EQ(style.overflow, petal::TextOverflow::Shrink);
}

TEST_F(ChatViewTest, PortraitsAndBubblesSlideIntoPlace) {
    startChat();
    ChatView* c = chat();
    EXPECT_EQ(c->boyPortrait->position(), (Vec2{384, -26}));
    EXPECT_EQ(c->girlBubble->position(), (Vec2{1214, 795}));
    EXPECT_EQ(c->boyBubble->position(), (Vec2{-462, 273}));
    EXPECT_TRUE(c->boyBubble->isFlippedX());
    EXPECT_FALSE(c->girlBubble->isFlippedX());
    EXPECT_EQ(c->girlBubbleFace->parent(), c->girlBubble);
    EXPECT_EQ(c->girlBubbleFace->position(), (Vec2{334, 308}));
    EXPECT_EQ(c->boyBubbleFace->parent(), c->boyBubble);
    EXPECT_EQ(c->boyBubbleFace->position(), (Vec2{54, 305}));
    wait(0.3);
    EXPECT_EQ(c->boyPortrait->position(), (Vec2{384, -26})) << "the boy waits 0.3 s";
    wait(0.3);
    EXPECT_EQ(c->boyPortrait->position(), (Vec2{384, 274}));
    EXPECT_EQ(c->girlBubble->position(), (Vec2{1214, 795})) << "the bubbles wait 0.6 s";
    wait(0.3);
    EXPECT_EQ(c->girlBubble->position(), (Vec2{514, 795}));
    EXPECT_EQ(c->boyBubble->position(), (Vec2{238, 273}));
    EXPECT_EQ(c->girlPortrait->position(), (Vec2{384, 512}));
    EXPECT_EQ(c->chatArrow->textureFile(), "PanelNext.png");
}

TEST_F(ChatViewTest, TheArrowCannotBeTappedWhileAMessageTypesAndTwoQuickTapsAdvanceOneStep) {
    startChat();
    wait(2.2);  // listening since 2.0 s; step 0 finished typing at 1.6 s, its arrow grows at 2.6 s
    ASSERT_EQ(chat()->chatArrow->scale(), 0.f);
    clearRecords();
    tapArrow();
    wait(0.2);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    EXPECT_EQ(chat()->dialogueIndex, 1);

    wait(0.8);  // 3.2 s: grown
    ASSERT_EQ(chat()->chatArrow->scale(), 1.f);
    tapArrow();
    wait(0.2);
    tapArrow();  // inside the 1 s hold, while the arrow still shrinks where it was
    wait(0.5);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    EXPECT_EQ(chat()->dialogueIndex, 2);
    EXPECT_EQ(chat()->chatLabel->position(), (Vec2{501, 785}));  // the girl answers

    // Her message types now; a tap where her arrow waits does nothing until it grows.
    wait(0.5);
    clearRecords();
    tapArrow();
    wait(0.5);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    EXPECT_EQ(chat()->dialogueIndex, 2);
}

TEST_F(ChatViewTest, EachSpeakerTypesInTheirOwnBubble) {
    struct Place {
        int step;
        Vec2 label, arrow;
        bool boysBubble;
    };
    const Place places[] = {
        {0, {257, 260}, {407, 111}, true},
        {1, {501, 785}, {662, 638}, false},
        {2, {257, 260}, {407, 111}, true},
    };
    startChat();
    wait(2.0);
    for (const Place& p : places) {
        SCOPED_TRACE(p.step);
        ChatView* c = chat();
        ASSERT_EQ(c->dialogueIndex, p.step + 1);
        EXPECT_EQ(c->chatLabel->position(), p.label);
        EXPECT_EQ(c->chatArrow->position(), p.arrow);
        wait(3.0);  // long enough for any of these to type and the arrow to grow
        ASSERT_EQ(c->chatArrow->scale(), 1.f);
        tapArrow();
        wait(0.5);
        // The new step's pause runs on its speaker's bubble.
        const bool next = !p.boysBubble;
        EXPECT_GT((next ? c->boyBubble : c->girlBubble)->numberOfRunningActions(), 0u);
        EXPECT_EQ((next ? c->girlBubble : c->boyBubble)->numberOfRunningActions(), 0u);
        wait(0.5);  // touches back
    }
}

// The script in both orientations: its places and the completion's burst point are fixed
// pairs, not taken from the canvas size (the landscape centre is (512, 384)).
class ChatScriptTest : public ChatViewTest, public ::testing::WithParamInterface<petal::Size> {
protected:
    ChatScriptTest() { window_ = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(BothOrientations, ChatScriptTest,
                         ::testing::Values(petal::Size{768, 1024}, petal::Size{1024, 768}),
                         [](const ::testing::TestParamInfo<petal::Size>& param) {
                             return param.param.width > param.param.height ? "Landscape" : "Portrait";
                         });

TEST_P(ChatScriptTest, TheWholeScriptTypesAsWrittenAndEndsInTheCompletion) {
    startChat();
    ChatView* c = chat();
    const std::vector<ExpectedChatLine>& script = expectedChatScript();
    ASSERT_EQ(script.size(), 52u);

    for (size_t step = 0; step < script.size(); ++step) {
        const ExpectedChatLine& line = script[step];
        SCOPED_TRACE("step " + std::to_string(step) + ": " + line.text);
        // In the speaker's bubble, wherever each canvas has it.
        const bool wide = GetParam().width > GetParam().height;
        const Vec2 label =
            line.boy ? (wide ? Vec2{115, 201} : Vec2{257, 260}) : (wide ? Vec2{507, 575} : Vec2{501, 785});
        const Vec2 arrow =
            line.boy ? (wide ? Vec2{265, 52} : Vec2{407, 111}) : (wide ? Vec2{668, 428} : Vec2{662, 638});
        clearRecords();
        // Follow the typing frame by frame until the arrow has grown.
        double first = -1, last = -1;
        size_t typed = 0;
        for (int f = 0; f < 10 * 60 && c->chatArrow->scale() < 1.f; ++f) {
            frames(1);
            ASSERT_EQ(c->dialogueIndex, int(step) + 1);
            if (c->chatLabel->string().size() != typed) {
                typed = c->chatLabel->string().size();
                if (first < 0) first = session().clock();
                last = session().clock();
            }
            ASSERT_TRUE(petal::isValidUtf8(c->chatLabel->displayedText()));
        }
        ASSERT_EQ(c->chatArrow->scale(), 1.f);
        EXPECT_EQ(c->chatLabel->string(), line.text);
        EXPECT_EQ(c->chatLabel->displayedText(), line.text);
        EXPECT_EQ(c->chatLabel->position(), label);
        EXPECT_EQ(c->chatArrow->position(), arrow);
        // n bytes, n clicks, the first byte to the last in `duration` seconds.
        EXPECT_EQ(effectCount("TapItem.mp3"), line.text.size());
        EXPECT_NEAR(last - first, line.duration, kFrame + 1e-9);
        tapArrow();
        wait(1.0);  // 0.5 s shrink, then the next step; the 1 s hold is over
    }

    // The tap on step 51's arrow ran the completion: a full-screen burst and a pulsing button.
    EXPECT_EQ(c->dialogueIndex, 53);
    EXPECT_EQ(c->chatArrow->scale(), 0.f);
    EXPECT_EQ(c->chatLabel->string(), "");
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    size_t bursts = 0, labels = 0;
    for (petal::Node* n : c->children()) {
        labels += dynamic_cast<petal::Label*>(n) != nullptr;
        if (auto* p = dynamic_cast<petal::ParticleSystem*>(n)) {
            ++bursts;
            // The middle of the screen on either canvas.
            EXPECT_EQ(p->position(),
                      (GetParam().width > GetParam().height ? Vec2{512, 384} : Vec2{384, 512}));
            EXPECT_EQ(p->zOrder(), 1000);
        }
    }
    EXPECT_EQ(bursts, 1u);
    EXPECT_EQ(labels, 1u) << "every step's label replaces the one before";
    float low = 2, high = 0;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        low = std::min(low, c->nextButton->scale());
        high = std::max(high, c->nextButton->scale());
    }
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(low, 1.0f, 0.01f);

    // Nothing further to tap on the arrow's place; the next button leads on with the adverts.
    clearRecords();
    tapLayer({662, 638});
    wait(1.0);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    EXPECT_EQ(c->dialogueIndex, 53);
    tapLayer(c->nextButton->position());
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    wait(0.5);
    EXPECT_EQ(screenName(), "ChatView") << "the button pulses for 0.55 s first";
    wait(0.2);
    EXPECT_EQ(screenName(), "SpaView");
}

TEST_F(ChatViewTest, TheBackKeyWhileAMessageTypesLeavesCleanly) {
    startChat();
    wait(3.2);
    tapArrow();
    wait(1.2);  // the girl's "Hey Boo" types from 4.2 s
    ASSERT_GT(chat()->chatLabel->string().size(), 0u);
    ASSERT_LT(chat()->chatLabel->string().size(), 7u);
    clearRecords();
    back();
    bool stoppedAll = false;
    for (const gametest::SoundEvent& e : soundEvents()) stoppedAll |= e.kind == gametest::SoundEvent::StopAll;
    EXPECT_TRUE(stoppedAll);
    wait(1.5);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(effectCount("TapItem.mp3"), 0u) << "no click once the chat has stopped";
    wait(2.0);
    EXPECT_EQ(effectCount("TapItem.mp3"), 0u);
}

}  // namespace
