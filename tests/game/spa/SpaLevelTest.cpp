// The spa's panel and its way through the level: pages, the lock, what a page change resets,
// the celebration after the seventeenth tool and the way on to the makeup level.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/RenderTexture.h"
#include "tests/game/spa/SpaFixture.h"

namespace {

using petal::Vec2;

// Plays the spa's panel through simulated touches on the virtual clock and checks what a page
// turn, a holder tap, the last finished tool and the ways out of the level do. Each test begins
// with startSpa, which waits out the first page's lock, and then moves on with the fixture's
// turnTo and tool helpers, which do their own waiting. Taps and checks go through the live
// SpaView, so order matters: turn to a tool's page before using it, and read positions while the
// spa is still there.
class SpaLevelTest : public SpaFixture {};

struct PageCase {
    int page;
    std::vector<int> shown;                      // tools at scale 1 (slices at 0.5 x 0.4)
    std::vector<std::pair<int, int>> opacities;  // tool, opacity
    int holder;
};

// The table is checked in both directions: a listed tool must be at full scale and any other at 0,
// so a tool left over from the previous page fails as surely as a missing one.
TEST_F(SpaLevelTest, EachPageShowsItsToolsAtTheirOpacities) {
    const PageCase pages[] = {
        {1, {0, 1, 2}, {{0, 255}, {1, 150}, {2, 150}}, 0},
        {2, {3, 4, 5}, {{3, 255}, {4, 150}, {5, 150}}, 1},
        {3, {6, 7, 8, 9}, {{6, 255}, {7, 255}, {8, 255}, {9, 255}}, 2},
        {4, {10, 11, 12}, {{10, 255}, {11, 255}, {12, 255}}, 3},
        {5, {13, 14, 15}, {{13, 255}, {14, 150}, {15, 150}}, 4},
        {6, {16}, {{16, 255}}, 5},
    };
    startSpa();
    EXPECT_EQ(spa()->panelPrevArrow->opacity(), 150) << "page 1: nothing before it";
    // startSpa has already waited past the lock, so it is the first page's limit that refuses this
    // tap and not the lock.
    tapPrevArrow();
    EXPECT_EQ(spa()->panelPage, 1);
    for (const PageCase& c : pages) {
        // turnTo taps until the page number matches, so a page that cannot be reached hangs the
        // test here instead of failing it.
        turnTo(c.page);
        ASSERT_EQ(spa()->panelPage, c.page);
        for (int t = 0; t < SpaView::kTools; ++t) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), t) != c.shown.end();
            const bool slice = t == 10 || t == 11;
            EXPECT_FLOAT_EQ(spa()->panelTools[t]->scaleX(), shown ? (slice ? 0.5f : 1.f) : 0.f)
                << c.page << " tool " << t;
            if (shown && slice) {
                EXPECT_FLOAT_EQ(spa()->panelTools[t]->scaleY(), 0.4f);
            }
        }
        for (auto [tool, opacity] : c.opacities)
            EXPECT_EQ(spa()->panelTools[tool]->opacity(), opacity) << c.page << " tool " << tool;
        for (int h = 0; h < SpaView::kHolders; ++h)
            EXPECT_FLOAT_EQ(spa()->toolHolders[h]->scale(), h == c.holder ? 1.f : 0.f)
                << c.page << " holder " << h;
    }
    EXPECT_EQ(spa()->panelNextArrow->opacity(), 150) << "page 6: nothing after it";
    tapNextArrow();
    wait(1.05);
    EXPECT_EQ(spa()->panelPage, 6);
    // Page 4's slices are one kind, drawn at random, on the panel and on the face alike.
    const std::string kind = spa()->panelTools[10]->textureFile();
    // The tag of the panel slice holds the number of the drawn kind, so a tag of 3 must go with
    // Spa_Vegetable_3.png. Comparing panel slice 10 with face slice 1 also shows that both eyes
    // share one draw.
    EXPECT_EQ(kind, "Spa_Vegetable_" + std::to_string(spa()->panelTools[10]->tag()) + ".png");
    EXPECT_EQ(spa()->faceCucumbers[1]->textureFile(), kind);
}

TEST_F(SpaLevelTest, AnArrowTapWithinASecondOfAPageChangeDoesNothing) {
    startSpa();
    tapNextArrow();
    ASSERT_EQ(spa()->panelPage, 2);
    wait(0.9);
    tapNextArrow();
    EXPECT_EQ(spa()->panelPage, 2) << "still locked 0.9 s after the change";
    // 0.9 s and 0.2 s make 1.1 s since the page change, just past the lock. The refused tap in
    // between must not start the second over, or this one would fail too.
    wait(0.2);
    tapNextArrow();
    EXPECT_EQ(spa()->panelPage, 3);
}

TEST_F(SpaLevelTest, APageChangeResetsTheFaceWorkButNotWhatWasRemoved) {
    startSpa();
    turnTo(3);
    removePimples();
    ASSERT_TRUE(spa()->toolDone[6]);
    turnTo(1);
    // Half a charcoal mask, and a shower that wets some drops.
    pickUp(0);
    // Only the first eight checkpoints are rubbed, so the tool does not finish and the mask is
    // still on the face, partly uncovered, when the page turns.
    for (int i = 0; i < 8; ++i) dragCursorTo(spa::kCheckpointAt[i]);
    release();
    wait(0.55);
    ASSERT_EQ(spa()->charcoalMask->opacity(), 255);
    const size_t flushesBefore = flushCount();

    tapNextArrow();
    EXPECT_EQ(spa()->charcoalMask->opacity(), 0);
    EXPECT_EQ(spa()->faceGlow->opacity(), 0);
    EXPECT_GT(flushCount(), flushesBefore) << "the surface is cleared";
    // The newest flush holds no erase quads, which tells a cleared surface from one more stroke.
    EXPECT_EQ(stampsInLastFlush(), 0u);
    for (int i = 0; i < SpaView::kCheckpoints; ++i) {
        EXPECT_EQ(spa()->checkpointState[i], SpaView::kClear) << i;
        // Tag 1 is a dry drop's starting count; three splashes raise it to 4, which is wet.
        EXPECT_EQ(spa()->waterDrops[i]->tag(), 1) << i;
        EXPECT_FALSE(spa()->waterDrops[i]->isVisible()) << i;
    }
    wait(1.05);
    tapPrevArrow();
    wait(1.05);
    EXPECT_EQ(spa()->panelTools[0]->opacity(), 255) << "the hand tool is ready again";
    for (petal::Sprite* p : spa()->pimples) EXPECT_NE(p->opacity(), 255) << "removed pimples stay removed";
    EXPECT_TRUE(spa()->toolDone[6]);
}

TEST_F(SpaLevelTest, TheHolderHintsItsToolWithAJumpAndASparkle) {
    startSpa();
    turnTo(4);
    clearRecords();
    tapAt(spa()->toolHolders[3]->position() + Vec2{-110, -30});  // the plate's rim, away from the slices
    EXPECT_EQ(spa()->panelTools[10]->numberOfRunningActions(), 1u);
    EXPECT_EQ(spa()->panelTools[11]->numberOfRunningActions(), 1u);
    size_t sparkles = 0;
    // rfind with position 0 is a starts-with test. The underscore keeps Sparkle1.mp3 and
    // Sparkle2.mp3 out of the count.
    for (const std::string& e : effectsPlayed()) sparkles += e.rfind("Sparkle_", 0) == 0;
    EXPECT_EQ(sparkles, 1u);
    wait(0.48);
    EXPECT_EQ(spa()->panelTools[10]->color(), (petal::Color3B{0, 255, 0}));
    // Only 0.48 s have passed since the holder was tapped, so the hint's lock still holds.
    tapNextArrow();
    EXPECT_EQ(spa()->panelPage, 4) << "the hint locks the panel for a second";
}

TEST_F(SpaLevelTest, AllSeventeenToolsCelebrateOnceTwoSecondsLater) {
    startSpa();
    useEveryTool();
    ASSERT_EQ(toolsDone(), SpaView::kTools);
    // Slot 19 lies beyond the tools that toolsDone counts; it is the flag that the whole set is
    // finished.
    ASSERT_TRUE(spa()->toolDone[19]);
    wait(2.0);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    EXPECT_GT(spa()->nextButton->scale(), 0.f);
}

TEST_F(SpaLevelTest, TheCelebrationComesTwoSecondsAfterTheLastToolAndOnlyOnce) {
    startSpa();
    turnTo(6);
    glowFace();
    turnTo(1);
    washPage(0);
    turnTo(2);
    washPage(3);
    turnTo(3);
    removePimples();
    pluckHairs();
    placeOnEye(8, spa()->facePads[0]);
    placeOnEye(9, spa()->facePads[1]);
    wait(2.6);
    turnTo(5);
    washPage(13);
    turnTo(4);
    placeOnEye(10, spa()->faceCucumbers[0]);
    placeOnEye(11, spa()->faceCucumbers[1]);
    wait(2.6);
    ASSERT_EQ(toolsDone(), SpaView::kTools - 1);
    // The steamer is the seventeenth: its finish starts the 2 s count.
    pickUp(12);
    // The drag stops at the very move that finishes the steamer, so the 2 s are measured from
    // there. useHandTool would not do, as it spends another 0.55 s after the release.
    for (petal::Vec2 c : spa::kCheckpointAt)
        if (dragCursorTo(c, 6.f, [this] { return spa()->toolDone[12]; })) break;
    ASSERT_TRUE(spa()->toolDone[19]);
    release();
    // 1.95 s and then 0.05 s bracket the 2 s mark from both sides: nothing yet at the first check,
    // everything at the second.
    wait(1.95);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 0u);
    EXPECT_FLOAT_EQ(spa()->nextButton->scale(), 0.f);
    wait(0.05);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    EXPECT_GT(spa()->nextButton->scale(), 0.f);

    // Page 1 again: its whole group works, and nothing celebrates a second time.
    turnTo(1);
    washPage(0);
    // Longer than the 2 s delay, so a second celebration would have shown up. The records are not
    // cleared, so the count of 1 covers the whole run.
    wait(3.0);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
}

// The order changes within the pages too: plucker before remover, second eye before first, steamer
// before slices. Only washPage keeps hand, shower, towel, because each finish readies the next.
TEST_F(SpaLevelTest, PagesInAnyOrderCelebrateTheSame) {
    startSpa(5);
    turnTo(6);
    glowFace();
    turnTo(3);
    pluckHairs();
    removePimples();
    placeOnEye(9, spa()->facePads[1]);
    placeOnEye(8, spa()->facePads[0]);
    wait(2.6);
    turnTo(5);
    washPage(13);
    turnTo(4);
    steamFace();
    placeOnEye(11, spa()->faceCucumbers[1]);
    placeOnEye(10, spa()->faceCucumbers[0]);
    wait(2.6);
    turnTo(2);
    washPage(3);
    turnTo(1);
    washPage(0);
    EXPECT_EQ(toolsDone(), SpaView::kTools);
    wait(2.0);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
}

TEST_F(SpaLevelTest, NextLeadsToTheMakeupLevelAndIgnoresLaterTouches) {
    startSpa();
    useEveryTool();
    wait(2.5);
    clearRecords();
    tapAt(spa()->nextButton->position());
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    EXPECT_EQ(spa()->menuButton->opacity(), 254);
    // During the 0.4 s press and the fade: the menu, an arrow and a tool do nothing.
    tapAt(spa()->menuButton->position());
    tapNextArrow();
    tapAt(spa()->panelTools[16]->position());
    EXPECT_EQ(spa()->whichTool, -1);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    EXPECT_EQ(spa()->panelPage, 6);
    // Worked out now because world() goes through the live spa, which may be gone once the fade is
    // under way.
    const Vec2 menu = world(spa()->menuButton->position());
    wait(0.45);
    tap(menu.x, menu.y);
    wait(1.1);
    EXPECT_EQ(screenName(), "MakeupView");
    EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 1u);
}

TEST_F(SpaLevelTest, MenuAndBackKeyLeadToTheLevelSelect) {
    startSpa();
    tapAt(spa()->menuButton->position());
    wait(1.5);
    EXPECT_EQ(screenName(), "LevelScreen");
    // A scene is already running this time, so startSpa runs one more frame before it looks for
    // the new spa.
    startSpa();
    back();
    wait(1.1);
    EXPECT_EQ(screenName(), "LevelScreen");
}

}  // namespace

namespace {

class SpaLandscapeTest : public SpaFixture {
protected:
    // googletest constructs the fixture before SetUp and the test body, so the size is in place
    // when startSpa builds the scene.
    SpaLandscapeTest() { window_ = {1024, 768}; }
};

TEST_F(SpaLandscapeTest, TheRoomCoversTheWideCanvasAndThePanelSpansIt) {
    startSpa();
    const petal::Rect room = spa()->nodeToWorldTransform().applyToRect(spa()->background->boundingBox());
    EXPECT_LE(room.minX(), 0.f);
    EXPECT_GE(room.maxX(), 1024.f);
    EXPECT_LE(room.minY(), 0.f);
    EXPECT_GE(room.maxY(), 768.f);
    // On a canvas 1024 wide, 974 is 50 in from the right edge and 512 is the middle.
    EXPECT_EQ(spa()->panelNextArrow->position(), (Vec2{974, 140}));
    EXPECT_EQ(spa()->bottomPanel->position(), (Vec2{512, 0}));
    // The face and its tools work the same: the first page's hand tool rubs the mask on.
    useHandTool(0);
    // The shower becomes ready only when the hand tool has covered all the checkpoints, so this
    // one value shows that touches still land where they should.
    EXPECT_EQ(spa()->panelTools[1]->opacity(), 255);
}

}  // namespace
