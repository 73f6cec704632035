// The dress-up level on the virtual clock: the five tools and their counters, the touch hold,
// the completion that each later tap replays, and the way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/character/DressUp.h"
#include "tests/game/NextButtonPulse.h"
#include "tests/game/character/CharacterLevelFixture.h"

namespace {

using petal::Sprite;
using petal::Vec2;

// Runs the dress-up level by tapping its tools and reading back the images, counters, sounds and
// bursts that follow. A test either builds the scene and looks at it at once, or calls start(),
// which also waits until touches are heard. useTool() then leaves the level ready for the next
// tap, and five of them in a row complete the look. The carried hair and headpiece slots are
// globals outside the scene, so they must be set before it is built.
class DressUpTest : public CharacterLevelFixture {
protected:
    DressUp* dv() const { return layer<DressUp>(); }
    DressUp* start() { return startListening<DressUp>(); }
    void tapTool(int k) { tapOn(dv()->dressTools[k - 1]); }
    // A tool tap, and past the 0.6 s in which no touch answers.
    void useTool(int k) {
        tapTool(k);
        wait(0.6);
    }
    void completeLevel() {
        for (int k = 1; k <= 5; ++k) useTool(k);
    }
};

TEST_F(DressUpTest, BuildsTheRoomTheGirlAndTheToolsInOrder) {
    // Started without the wait for the listeners, as the test looks at the level just as built and
    // taps nothing.
    startLevel(DressUp::createScene());
    DressUp* d = dv();
    ASSERT_NE(d, nullptr);
    const std::vector<petal::Node*>& kids = d->children();
    EXPECT_EQ(kids.front(), d->background);
    EXPECT_EQ(d->background->textureFile(), "DV_bg.png");
    EXPECT_EQ(d->background->position(), (Vec2{384, 512}));
    EXPECT_EQ(d->headHolder->parent(), d);
    EXPECT_EQ(d->headHolder->zOrder(), 2);
    EXPECT_EQ(d->figureDress->parent(), d);
    EXPECT_EQ(d->toolPanel->position(), (Vec2{100, 493}));
    const Vec2 tools[] = {{77, 783}, {76, 637}, {80, 484}, {80, 357}, {81, 192}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(d->dressTools[k]->textureFile(), "DV_tool_" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(d->dressTools[k]->position(), tools[k]);
    }
    // Room, figure, panel, tools, then the frame buttons.
    auto at = [&](const petal::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    // Places in the child list stand for drawing order: a smaller index is drawn earlier, so the
    // panel covers the hand and the tools cover the panel.
    EXPECT_LT(at(d->figureHand), at(d->toolPanel));
    EXPECT_LT(at(d->toolPanel), at(d->dressTools[0]));
    EXPECT_LT(at(d->dressTools[4]), at(d->menuButton));
    EXPECT_EQ(d->menuButton->position(), (Vec2{60, 964 + 130}));
    EXPECT_EQ(d->nextButton->position(), (Vec2{708, 964 + 130}));
    EXPECT_EQ(d->nextButton->scale(), 0.f);
    EXPECT_EQ(d->outfitIndex, 1);
    // No two tools share a point: a tap steps one part of the look.
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(d->dressTools[k]->boundingBox().intersects(d->dressTools[k + 1]->boundingBox()))
            << k + 1;
}

class LandscapeDressUpTest : public DressUpTest {
protected:
    // The constructor runs before SetUp(), so the window is already wide when the fixture prepares
    // the game.
    LandscapeDressUpTest() { window_ = {1024, 768}; }
};

// Zoomed out so the whole figure fits the wide canvas' height: the room still fills the canvas,
// the frame buttons keep the corners every level has, and the head stays on her neck.
TEST_F(LandscapeDressUpTest, ShowsTheWholeFigureInARoomThatFillsTheCanvas) {
    startLevel(DressUp::createScene());
    DressUp* d = dv();
    const auto onCanvas = [d](const petal::Node* n) {
        return n->parent()->nodeToWorldTransform().applyToRect(n->boundingBox());
    };
    const petal::Rect room = onCanvas(d->background);
    EXPECT_LE(room.minX(), 0.f);
    EXPECT_GE(room.maxX(), 1024.f);
    EXPECT_LE(room.minY(), 0.f);
    EXPECT_GE(room.maxY(), 768.f);
    EXPECT_NEAR(onCanvas(d->menuButton).midX(), 512 + 0.8f * (60 - 512), 0.5f);
    EXPECT_NEAR(onCanvas(d->nextButton).midX(), 512 + 0.8f * (964 - 512), 0.5f);
    EXPECT_NEAR(onCanvas(d->menuButton).midY(), 708, 0.5f);
    // Shoes to hair on the canvas.
    for (const petal::Node* part : std::initializer_list<const petal::Node*>{d->figureShoe1, d->figureBody,
                                                                             d->girlFace, d->itemLayer1}) {
        const petal::Rect box = onCanvas(part);
        EXPECT_GE(box.minY(), 0.f);
        EXPECT_LE(box.maxY(), 768.f);
    }
    // The head sits where it does on the portrait canvas the figure is drawn for.
    const Vec2 face = d->convertToNodeSpace(d->headHolder->convertToWorldSpace(d->girlFace->position()));
    EXPECT_NEAR(face.x, -13 + 384 + 0.23f * (388 - 384), 0.5f);
    EXPECT_NEAR(face.y, 281 + 512 + 0.23f * (601 - 512), 0.5f);
}

TEST_F(LandscapeDressUpTest, EveryToolLiesOnTheCanvasClearOfTheMenuButton) {
    startLevel(DressUp::createScene());
    DressUp* d = dv();
    const auto onCanvas = [d](const petal::Node* n) {
        return d->nodeToWorldTransform().applyToRect(n->boundingBox());
    };
    const petal::Rect menu = onCanvas(d->menuButton);
    const petal::Rect dress = onCanvas(d->figureDress);
    for (const Sprite* tool : d->dressTools) {
        const petal::Rect box = onCanvas(tool);
        EXPECT_GE(box.minY(), 0.f) << tool->textureFile();
        EXPECT_LT(box.maxY(), menu.minY()) << tool->textureFile();
        EXPECT_LT(box.maxX(), dress.minX()) << tool->textureFile() << " is not beside her";
    }
    // A tap on the top tool, where it now shows, steps the hair.
    wait(2.0);
    tapOn(d->dressTools[0]);
    EXPECT_TRUE(d->toolDone[0]);
}

// What each tool shows, tap by tap, from a fresh scene entered with the given carried slots.
TEST_F(DressUpTest, EachToolStepsItsCounterAsItsRowSays) {
    // One tap and what it must leave behind. The image and the counter are both listed because
    // they need not agree: a dress shows the value before the step, the shoes the value after it.
    struct Tap {
        int tool;
        const char* shows;  // the image of the tool's layer afterwards
        int counter;        // outfitIndex (tools 3 to 5) or the slot (tools 1 and 2) afterwards
    };
    struct Case {
        const char* name;
        int slot0, slot1;
        std::vector<Tap> taps;
    };
    // The ends of the ranges differ too. From 8 the hair goes on to 0 but the headpiece to 1, and
    // hair carried in at 10 is shown once before it returns to 0. The shoes step from 8 to 9, show
    // 9, and leave the counter at 1, so their image 1 does not appear in nine taps.
    const std::vector<Case> cases = {
        {"dress then necklace", 0, 0, {{3, "DV_Dress_1_1.png", 2}, {4, "DV_nackles_1_2.png", 3}}},
        {"shoes show the counter after its step",
         0,
         0,
         {{5, "DV_Shoes_1_2.png", 2},
          {5, "DV_Shoes_1_3.png", 3},
          {5, "DV_Shoes_1_4.png", 4},
          {5, "DV_Shoes_1_5.png", 5},
          {5, "DV_Shoes_1_6.png", 6},
          {5, "DV_Shoes_1_7.png", 7},
          {5, "DV_Shoes_1_8.png", 8},
          {5, "DV_Shoes_1_9.png", 1},
          {5, "DV_Shoes_1_2.png", 2}}},
        {"eight dresses",
         0,
         0,
         {{3, "DV_Dress_1_1.png", 2},
          {3, "DV_Dress_1_2.png", 3},
          {3, "DV_Dress_1_3.png", 4},
          {3, "DV_Dress_1_4.png", 5},
          {3, "DV_Dress_1_5.png", 6},
          {3, "DV_Dress_1_6.png", 7},
          {3, "DV_Dress_1_7.png", 8},
          {3, "DV_Dress_1_8.png", 1}}},
        {"hair carried at 10", 10, 0, {{1, "MV_UseItem_1_10.png", 0}, {1, "MV_UseItem_1_0.png", 1}}},
        {"hair from 8 starts again at 0", 8, 0, {{1, "MV_UseItem_1_8.png", 0}}},
        {"headpiece carried at 0", 0, 0, {{2, "MV_UseItem_2_0.png", 1}, {2, "MV_UseItem_2_1.png", 2}}},
        {"headpiece from 8 starts again at 1",
         0,
         8,
         {{2, "MV_UseItem_2_8.png", 1}, {2, "MV_UseItem_2_1.png", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends and restarts the fixture by hand, so that each row gets a game of its own within
        // one test.
        TearDown();
        SetUp();
        // Set after SetUp() and before start(): the scene takes its tags from the slots while it
        // is built, as the checks after the taps show.
        makeupMaintain[0] = c.slot0;
        makeupMaintain[1] = c.slot1;
        start();
        DressUp* d = dv();
        for (const Tap& t : c.taps) {
            SCOPED_TRACE("tool " + std::to_string(t.tool) + " shows " + t.shows);
            useTool(t.tool);
            Sprite* const layers[] = {d->itemLayer1, d->itemLayer2, d->figureDress, d->figureNecklace,
                                      d->figureShoe1};
            EXPECT_EQ(layers[t.tool - 1]->textureFile(), t.shows);
            if (t.tool == 5) {  // both shoes change together
                // The first 11 characters are "DV_Shoes_1_", so "DV_Shoes_1_2.png" leaves "2.png",
                // and the second shoe must show "DV_Shoes_2_2.png".
                EXPECT_EQ(d->figureShoe2->textureFile(), "DV_Shoes_2_" + std::string(t.shows).substr(11));
            }
            // Tools 1 and 2 step a slot each, while the other three share the one outfit counter.
            EXPECT_EQ(t.tool <= 2 ? makeupMaintain[t.tool - 1] : d->outfitIndex, t.counter);
        }
        // The dress-up level never changes the item tags.
        EXPECT_EQ(d->itemLayer1->tag(), c.slot0);
        EXPECT_EQ(d->itemLayer2->tag(), c.slot1);
    }
}

TEST_F(DressUpTest, EachToolTapSwellsTheToolBurstsOnItsPartAndHoldsEveryTouchForSixTenths) {
    start();
    DressUp* d = dv();
    tapTool(3);
    EXPECT_EQ(effectCount("TapItem.mp3"), 1u);
    EXPECT_EQ(effectCount("Sparkle2.mp3"), 1u);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts().back()->position(), d->figureDress->position());
    wait(0.2);
    EXPECT_NEAR(d->dressTools[2]->scale(), 1.1f, 0.01f);
    wait(0.3);  // 0.5 s after the tap: tool 4, the menu button, nothing answers
    // Empties the records of the first tap, so that any sound found next must come from the two
    // taps inside the hold.
    clearRecords();
    tapTool(4);
    tapOn(d->menuButton);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(d->figureNecklace->textureFile(), "DV_nackles_1_1.png");
    // Still the value left by the dress. A necklace tap taken during the hold would have moved it
    // to 3.
    EXPECT_EQ(d->outfitIndex, 2);
    wait(0.1);
    tapTool(4);
    EXPECT_EQ(effectCount("TapItem.mp3"), 1u);
    EXPECT_EQ(d->figureNecklace->textureFile(), "DV_nackles_1_2.png");
    wait(0.6);
    useTool(5);
    // Tool 5 changes both shoes but bursts once, on the second of them.
    EXPECT_EQ(bursts().back()->position(), d->figureShoe2->position());
    useTool(1);
    // The hair and headpiece bursts sit at the headpiece's place in the head, read on the level layer.
    EXPECT_EQ(bursts().back()->position(), (Vec2{383, 827}));
}

TEST_F(DressUpTest, TheNextButtonAnswersOnlyOnceTheLookIsCompleteAndLeadsToTheCardMaker) {
    start();
    // One tool short of complete, the closest the look comes to being done with the button still
    // hidden.
    for (int k = 1; k <= 4; ++k) useTool(k);
    clearRecords();
    tapOn(dv()->nextButton);
    wait(1.0);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(screenName(), "DressUp");
    EXPECT_EQ(dv()->nextButton->scale(), 0.f);

    useTool(5);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    clearRecords();
    tapOn(dv()->nextButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    // The change of scene is pinned between two moments: the level is still there 0.5 s after the
    // tap and gone at 0.6 s.
    wait(0.5);
    EXPECT_EQ(screenName(), "DressUp");
    wait(0.1);
    EXPECT_EQ(screenName(), "cardView");
}

TEST_F(DressUpTest, AfterCompletionEveryToolTapReplaysTheBurst) {
    start();
    completeLevel();
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    // Counting starts at 2 because completing the look has already played the sound once.
    for (size_t expected : {2u, 3u, 4u}) {
        useTool(3);
        EXPECT_EQ(effectCount("Sparkle1.mp3"), expected);
    }
}

TEST_F(DressUpTest, LaterTapsRestartTheNextButtonsPulseInsteadOfPilingPulsesUp) {
    expectOnlyTheNewestPulseRuns(
        *this,
        [this] {
            start();
            completeLevel();
            return PulseSubject{dv(), dv()->nextButton, dv()->dressTools[4]};
        },
        DressUp::kNextPulseTag);
}

TEST_F(DressUpTest, TheMenuButtonPulsesBackToTheLevelSelect) {
    start();
    clearRecords();
    tapOn(dv()->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    wait(0.5);
    EXPECT_EQ(screenName(), "DressUp");
    wait(0.1);
    EXPECT_EQ(screenName(), "LevelScreen");
    // Leaving by the menu shows no advert, unlike the way on through the next button.
    EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 0u);
}

}  // namespace
