// The restaurant's dialogue on the virtual clock: every line typed byte by byte after its voice,
// in its bubble placement, the proposal's timeline with the night lights, and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Utf8.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/game/restaurant/RestaurantFixture.h"

namespace {

using petal::Vec2;

// One spoken step as the test expects it. The voice must be heard once per line, mirrored is
// compared with the bubble's horizontal flip, and the three places are positions in the parent's
// space, the same in portrait and landscape.
struct ExpectedLine {
    int step;
    const char* text;
    const char* voice;
    // Seconds spread over the gaps between bytes, so the time per byte is duration / (bytes - 1)
    // and the whole line takes slightly longer than duration: 33 bytes in 2.0 s give 0.0625 s
    // each, 2.0625 s in all.
    float duration;
    Vec2 bubble;
    bool mirrored;
    Vec2 label, continueAt;
};

const Vec2 kTableBubble{403, 712}, kTableLabel{369, 735}, kTableContinue{567, 731};
const Vec2 kBoyBubble{224, 905}, kBoyLabel{190, 928}, kBoyContinue{388, 924};
const Vec2 kGirlBubble{544, 905}, kGirlLabel{510, 928}, kGirlContinue{708, 924};
const Vec2 kWideBoyBubble{-60, 760}, kWideBoyLabel{-94, 783}, kWideBoyContinue{104, 779};
const Vec2 kWideGirlBubble{830, 760}, kWideGirlLabel{796, 783}, kWideGirlContinue{994, 779};

// The spoken steps as the player meets them (step 6 is the menu, 15 the end).
const std::vector<ExpectedLine>& spokenLines() {
    static const std::vector<ExpectedLine> lines = {
        {0, "Welcome Baby… Thanks for coming", "Welcome Baby.mp3", 2.0f, kTableBubble, false, kTableLabel,
         kTableContinue},
        {1, "You call and I do not come, It dose not happen", "You call and I do not come.mp3", 3.0f,
         kTableBubble, true, kTableLabel, kTableContinue},
        {2, "Now tell about you best…", "Now tell about you best.mp3", 1.0f, kTableBubble, true, kTableLabel,
         kTableContinue},
        {3, "Let’s have a look on menu, order something you do like.", "Lets have a look on menu.mp3", 2.0f,
         kTableBubble, false, kTableLabel, kTableContinue},
        {4, "Okay.", "Okay.mp3", 1.0f, kTableBubble, true, kTableLabel, kTableContinue},
        {5, "Waiter….", "Waiter.mp3", 1.0f, kTableBubble, false, kTableLabel, kTableContinue},
        {7, "Ok, now tell me", "Ok now tell me.mp3", 1.0f, kTableBubble, true, kTableLabel, kTableContinue},
        {8, "Wait…", "Wait.mp3", 1.0f, kTableBubble, false, kTableLabel, kTableContinue},
        {9, "Will you be my valentine…?", "Will you be my valentine.mp3", 2.0f, kBoyBubble, false, kBoyLabel,
         kBoyContinue},
        {10, "Ohh!!! Yes Yes Yes.", "Ohh Yes Yes Yes.mp3", 1.0f, kGirlBubble, true, kGirlLabel,
         kGirlContinue},
        {11, "Love you boo", "Love you boo.mp3", 1.0f, kGirlBubble, true, kGirlLabel, kGirlContinue},
        {12, "And the best husband….:)", "And the best husband.mp3", 1.0f, kBoyBubble, false, kBoyLabel,
         kBoyContinue},
        {13, "Love you so much", "Love you so much.mp3", 1.0f, kGirlBubble, true, kGirlLabel, kGirlContinue},
        {14, "Me too SweetHeart", "Me too SweetHeart.mp3", 1.0f, kBoyBubble, false, kBoyLabel, kBoyContinue},
    };
    return lines;
}

class RestorentDialogueTest : public RestaurantFixture {
protected:
    // Follows a line's typing frame by frame until the continue button has started to grow:
    // when each byte count first showed, and what the label drew then.
    struct Typing {
        // Indexed by byte count, not by character; an entry stays -1 if that count was never seen
        // at the end of a frame.
        std::vector<double> typedAt;
        // What was drawn when the same byte count first appeared. It can be shorter than the bytes
        // typed so far while a multi-byte character is incomplete.
        std::vector<std::string> shown;
        double growsAt = -1;
    };
    // Call this before the first byte appears, since a count that has already passed is never
    // recorded. It samples once per frame, which is enough because even the fastest line, 57 bytes
    // in 2.0 s, needs about 0.036 s per byte against a frame of 0.017 s. The seconds argument only
    // bounds the wait: if the button never grows, growsAt stays -1 and the caller's time check
    // fails.
    Typing followTyping(const std::string& text, double seconds) {
        Typing t;
        // One entry more than there are bytes, so that both the empty label (0) and the full line
        // (size) have a slot.
        t.typedAt.assign(text.size() + 1, -1.0);
        t.shown.resize(text.size() + 1);
        for (int f = 0; f < seconds * 60 && t.growsAt < 0; ++f) {
            frames(1);
            const petal::Label* label = rv->dialogueLabel;
            const std::string& bytes = label->string();
            // The raw string may end in the middle of a character while typing, so validity is
            // asked of the displayed text only.
            EXPECT_TRUE(petal::isValidUtf8(label->displayedText())) << "at " << now();
            EXPECT_LE(bytes.size(), text.size());
            EXPECT_EQ(bytes, text.substr(0, bytes.size())) << "the line only ever grows by its own bytes";
            // Only the first frame with a given count is kept; later frames with the same count
            // would move the time away from the moment the byte arrived.
            if (t.typedAt[bytes.size()] < 0) {
                t.typedAt[bytes.size()] = now();
                t.shown[bytes.size()] = label->displayedText();
            }
            // Tested after the label has been recorded, so the frame in which the button starts to
            // grow is still part of the result.
            if (rv->continueButton->scale() > 0.f) t.growsAt = now();
        }
        return t;
    }
};

TEST_F(RestorentDialogueTest, TheFirstLineStartsAtTwoSecondsAndTypesItsThirtyThreeBytes) {
    startRestaurant();
    waitUntil(2.0 - kFrame);
    EXPECT_FALSE(rv->talkBubble->isVisible());
    EXPECT_EQ(effectCount("Welcome Baby.mp3"), 0u);
    frames(1);
    EXPECT_TRUE(rv->talkBubble->isVisible());
    EXPECT_EQ(effectCount("Welcome Baby.mp3"), 1u);
    EXPECT_EQ(rv->dialogueIndex, 1);

    const std::string text = "Welcome Baby… Thanks for coming";
    ASSERT_EQ(text.size(), 33u);
    const Typing t = followTyping(text, 5.0);
    const double d = 2.0 / 32;
    for (size_t k = 1; k <= text.size(); ++k)
        EXPECT_NEAR(t.typedAt[k], 2.5 + double(k) * d, kFrame) << "byte " << k;
    EXPECT_NEAR(t.typedAt[33], 4.5625, kFrame);
    EXPECT_NEAR(t.growsAt, 5.5625, kFrame);
    // The ellipsis' three bytes are three steps, and it shows only whole.
    EXPECT_EQ(t.shown[12], "Welcome Baby");
    EXPECT_EQ(t.shown[13], "Welcome Baby");
    EXPECT_EQ(t.shown[14], "Welcome Baby");
    EXPECT_EQ(t.shown[15], "Welcome Baby…");
    EXPECT_EQ(effectCount("TapItem.mp3"), 0u) << "no sound per byte here";

    const petal::LabelStyle& style = rv->dialogueLabel->style();
    EXPECT_EQ(style.fontFile, "ARLRDBD.ttf");
    EXPECT_EQ(style.fontSize, 25.f);
    EXPECT_EQ(style.textColor, (petal::Color4B{100, 0, 0, 255}));
    EXPECT_EQ(style.outlineColor, (petal::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(style.outlineWidth, 1);
    EXPECT_TRUE(style.shadow);
    EXPECT_EQ(style.shadowOffset, (Vec2{2, -2}));
    EXPECT_EQ(style.shadowBlur, 0);
    EXPECT_EQ(style.dimensions, (petal::Size{300, 150}));
    EXPECT_EQ(style.hAlign, petal::TextHAlign::Left);
    EXPECT_EQ(style.overflow, petal::TextOverflow::Shrink);
}

// The whole evening in both orientations: every place is a fixed point, and so is the end's
// burst (the landscape centre would be (512, 384)).
class RestaurantScriptTest : public RestorentDialogueTest, public ::testing::WithParamInterface<petal::Size> {
protected:
    // gtest makes the parameter available in the constructor, which runs before SetUp, so the
    // window size is in place before any set-up code.
    RestaurantScriptTest() { window_ = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(BothOrientations, RestaurantScriptTest,
                         ::testing::Values(petal::Size{768, 1024}, petal::Size{1024, 768}),
                         [](const ::testing::TestParamInfo<petal::Size>& param) {
                             return param.param.width > param.param.height ? "Landscape" : "Portrait";
                         });

TEST_P(RestaurantScriptTest, EveryLineIsVoicedPlacedAndTypedAsWrittenThenTheEveningEnds) {
    startRestaurant();
    const bool landscape = GetParam().width > GetParam().height;
    // The room covers what the layer shows: on the wide canvas, zoomed out about the tall
    // composition's middle, it is the whole tall composition and more at the sides.
    const petal::Rect room = rv->nodeToWorldTransform().applyToRect(rv->background->boundingBox());
    EXPECT_LE(room.minX(), 0.5f);
    EXPECT_GE(room.maxX(), GetParam().width - 0.5f);
    EXPECT_LE(room.minY(), 0.5f);
    EXPECT_GE(room.maxY(), GetParam().height - 0.5f);
    if (!landscape) {
        EXPECT_EQ(rv->background->position(), (Vec2{384, 512}));
    }
    // The head sits on the shoulders in both orientations: the face's offset from the body,
    // in the level's space, is the portrait one.
    auto inLevel = [this](const petal::Node* n) {
        return rv->convertToNodeSpace(n->parent()->convertToWorldSpace(n->position()));
    };
    const Vec2 faceFromBody = inLevel(rv->girlFace) - inLevel(rv->figureBody);
    EXPECT_NEAR(faceFromBody.x, 0.7 * (-13 + 384 + 0.23 * (388 - 384) - 354), 0.01);
    EXPECT_NEAR(faceFromBody.y, 0.7 * (281 + 512 + 0.23 * (601 - 512) - 427), 0.01);

    for (const ExpectedLine& line : spokenLines()) {
        SCOPED_TRACE("step " + std::to_string(line.step) + ": " + line.text);
        clearRecords();
        const double t0 = playToStep(line.step);
        const bool proposal = line.step == 9;
        EXPECT_EQ(rv->dialogueLabel->string(), "") << "a fresh label starts empty";
        if (proposal) {
            EXPECT_EQ(rv->dialogueLabel->position(), (Vec2{224, 175}));
            waitUntil(t0 + 7.0);
        }
        EXPECT_EQ(effectCount(line.voice), 1u);
        // The wide canvas is too low for the proposal's bubbles above the girl: there they stand
        // at head height either side of the couple, the girl's mirrored as on the tall canvas.
        const ExpectedLine shown =
            !landscape || line.bubble == kTableBubble ? line
            : line.bubble == kBoyBubble
                ? ExpectedLine{line.step,      line.text, line.voice,    line.duration,
                               kWideBoyBubble, false,     kWideBoyLabel, kWideBoyContinue}
                : ExpectedLine{line.step,       line.text, line.voice,     line.duration,
                               kWideGirlBubble, true,      kWideGirlLabel, kWideGirlContinue};
        EXPECT_EQ(rv->dialogueLabel->position(), shown.label);
        EXPECT_EQ(rv->talkBubble->position(), shown.bubble);
        EXPECT_EQ(rv->talkBubble->isFlippedX(), shown.mirrored);
        EXPECT_TRUE(rv->talkBubble->isVisible());
        EXPECT_EQ(rv->continueButton->position(), shown.continueAt);

        const std::string text = line.text;
        const Typing t = followTyping(text, 12.0);
        const double lead = proposal ? 7.5 : 0.5;
        const double d = double(line.duration) / double(text.size() - 1);
        EXPECT_NEAR(t.typedAt[1] - t0, lead + d, kFrame);
        EXPECT_NEAR(t.typedAt[text.size()] - t0, lead + double(text.size()) * d, kFrame);
        EXPECT_EQ(t.shown.back(), text);
        EXPECT_NEAR(t.growsAt - t0, lead + double(text.size()) * d + 1.0, kFrame);
        if (line.step == 1) {
            EXPECT_EQ(text.size(), 46u);
        }
    }

    // Step 15: the line, its bubble and the button go, the screen bursts, next pulses.
    const double end = playToStep(15);
    EXPECT_FALSE(rv->talkBubble->isVisible());
    EXPECT_FALSE(rv->dialogueLabel->isVisible());
    EXPECT_FALSE(rv->continueButton->isVisible());
    size_t bursts = 0;
    for (const petal::Node* n : rv->children())
        if (const auto* p = dynamic_cast<const petal::ParticleSystem*>(n)) {
            ++bursts;
            EXPECT_EQ(p->position(), (Vec2{384, 512}));
        }
    EXPECT_EQ(bursts, 1u);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    float low = 2, high = 0;
    waitUntil(end + 0.5);
    for (int f = 0; f < 30; ++f) {
        frames(1);
        low = std::min(low, rv->nextButton->scale());
        high = std::max(high, rv->nextButton->scale());
    }
    EXPECT_NEAR(low, 1.0f, 0.02f);
    EXPECT_NEAR(high, 1.1f, 0.02f);

    clearRecords();
    tapOn(rv->nextButton);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    wait(0.55 + 1.1);
    EXPECT_EQ(screenName(), "LevelScreen");
}

TEST_F(RestorentDialogueTest, TheProposalClearsTheTableThenAsksUnderChangingNightLights) {
    // A fixed seed makes the light's images repeatable from run to run.
    engine().random().seed(11);
    startRestaurant();
    const double t9 = playToStep(9);
    EXPECT_FALSE(rv->talkBubble->isVisible());
    // Times are relative to the call of step 9. waitUntil does not run backwards, so the checks
    // must stay in rising order.
    auto at = [&](double t) { waitUntil(t9 + t); };

    at(3.0 - kFrame);
    EXPECT_EQ(rv->chair->position(), (Vec2{404, 248}));
    EXPECT_EQ(rv->table->position(), (Vec2{390, 69}));
    EXPECT_TRUE(rv->rightPlate->isVisible());
    EXPECT_EQ(rv->boyAtTable->textureFile(), "RV_table_BOY.png");
    EXPECT_EQ(rv->figureHolder->scale(), 0.7f);
    // Each change is read one frame after its due time, so that rounding of the clock at the frame
    // border cannot decide the result.
    at(3.0 + kFrame);
    EXPECT_FALSE(rv->rightPlate->isVisible());
    EXPECT_FALSE(rv->leftPlate->isVisible());
    EXPECT_EQ(rv->boyAtTable->textureFile(), "RV_back_boy1.png");
    at(3.2 + kFrame);
    EXPECT_EQ(rv->figureHolder->scale(), 0.8f);
    at(3.3 + kFrame);
    // Chair and table leave by 700 units in opposite directions: 404 - 700 = -296 and 390 + 700 =
    // 1090.
    EXPECT_EQ(rv->chair->position(), (Vec2{-296, 248}));
    EXPECT_EQ(rv->table->position(), (Vec2{1090, 69}));
    EXPECT_EQ(rv->boyAtTable->position(), (Vec2{300, 366}));
    at(3.5 + kFrame);
    EXPECT_EQ(rv->figureHolder->position(), (Vec2{60, -50}));
    at(5.3 - kFrame);
    EXPECT_EQ(rv->boyAtTable->textureFile(), "RV_back_boy1.png");
    at(5.3 + kFrame);
    EXPECT_EQ(rv->boyAtTable->textureFile(), "RV_back_boy2.png");
    at(5.6 + kFrame);
    EXPECT_EQ(rv->boyAtTable->position(), (Vec2{450, 366}));

    // Until 7 s the light keeps its first image; then it is drawn every second from the
    // engine's random source.
    at(7.0 - kFrame);
    EXPECT_EQ(rv->nightLight->textureFile(), "RV_nightlight1.png");
    EXPECT_FALSE(rv->talkBubble->isVisible());
    EXPECT_EQ(effectCount("Will you be my valentine.mp3"), 0u);
    // A copy, so that looking ahead does not consume the engine's own draws. It is taken one frame
    // before the first change; any draw between here and there would shift the whole forecast.
    petal::Random foreseen = engine().random();
    const uint64_t drawsBefore = engine().random().drawCount();
    for (int k = 0; k < 5; ++k) {
        at(7.0 + k + kFrame);
        char want[40];
        // The remainder plus one gives 1 to 5, the number in the image's name: a draw of 12 gives
        // 12 % 5 + 1 = 3.
        std::snprintf(want, sizeof want, "RV_nightlight%u.png", foreseen.next() % 5u + 1u);
        EXPECT_EQ(rv->nightLight->textureFile(), want) << "change " << k;
        // Two draws in a row can name the same image, so the count is what proves that a change
        // took place each second.
        EXPECT_EQ(engine().random().drawCount(), drawsBefore + uint64_t(k) + 1);
        if (k == 0) {
            EXPECT_EQ(effectCount("Will you be my valentine.mp3"), 1u);
            EXPECT_TRUE(rv->talkBubble->isVisible());
            EXPECT_EQ(rv->dialogueLabel->string(), "");
        }
    }
}

}  // namespace
