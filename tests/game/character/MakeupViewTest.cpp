// The makeup level on the virtual clock: the paged panel and its lock, each item's steps and
// what they leave in makeupMaintain, the eyes that follow the finger, the one completion and the
// way on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/levels/character/MakeupView.h"
#include "tests/game/character/CharacterLevelFixture.h"

namespace {

using petal::Sprite;
using petal::Vec2;

class MakeupViewTest : public CharacterLevelFixture {
protected:
    // Looks the level up anew on each call, so after a restart it returns the new level. A pointer
    // saved before the restart must not be used any more.
    MakeupView* mv() const { return layer<MakeupView>(); }
    MakeupView* start() { return startListening<MakeupView>(); }

    // Tools are numbered from 1, as in the image names, while the array starts at 0.
    void tapTool(int k) { tapOn(mv()->panelTools[k - 1]); }
    // Arrow taps, each waiting out the second's lock after the page change.
    void turnTo(int page) {
        // The farthest trip, from page 1 to page 4, takes three taps. The cap of four leaves one
        // to spare and keeps a dead arrow from looping forever.
        for (int tries = 0; tries < 4 && mv()->panelPage != page; ++tries) {
            tapOn(mv()->panelPage < page ? mv()->panelNextArrow : mv()->panelPrevArrow);
            wait(1.0);
        }
        // A failed ASSERT leaves just this helper: the calling test records the failure and runs
        // on.
        ASSERT_EQ(mv()->panelPage, page);
    }
    // A tool tap on its page, and the 0.4 s wiggle after which the face changes.
    void useTool(int k) {
        // Two tools share a page: 1 and 2 give page 1, 7 and 8 give page 4. On the right page
        // already, turnTo returns without tapping or waiting.
        turnTo((k + 1) / 2);
        tapTool(k);
        wait(0.4);
    }
};

TEST_F(MakeupViewTest, BuildsTheFaceAndTheFirstPageAndLocksThePanelForASecond) {
    MakeupView* m = nullptr;
    // Uses startLevel and not start(), because the lock that runs right after the build is what
    // this test looks at.
    startLevel(MakeupView::createScene());
    m = mv();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->children().front(), m->background);
    EXPECT_EQ(m->background->textureFile(), "MV_Bg.png");
    EXPECT_EQ(m->background->position(), (Vec2{384, 512}));
    EXPECT_EQ(m->bottomPanel->position(), (Vec2{384, -130}));
    EXPECT_EQ(m->bottomPanel->anchorPoint(), (Vec2{0.5f, 0.f}));
    EXPECT_EQ(m->panelPrevArrow->position(), (Vec2{50, 10}));
    EXPECT_TRUE(m->panelPrevArrow->isFlippedX());
    EXPECT_EQ(m->panelNextArrow->position(), (Vec2{718, 10}));
    EXPECT_EQ(m->panelTools[0]->position(), (Vec2{218, 16}));
    EXPECT_EQ(m->panelTools[7]->position(), (Vec2{551, 13}));
    EXPECT_EQ(m->panelTools[7]->zOrder(), 1);
    EXPECT_EQ(m->menuButton->position(), (Vec2{55, 969 + 130}));
    EXPECT_EQ(m->nextButton->position(), (Vec2{713, 969 + 130}));
    EXPECT_EQ(m->menuButton->zOrder(), 100);
    // The next button exists from the start but has no size until the face is complete.
    EXPECT_EQ(m->nextButton->scale(), 0.f);
    EXPECT_EQ(m->panelPage, 1);
    // The lock is an action running on the background, so the count of running actions tells
    // whether the panel is locked. It falls to 0 after the two half-second waits below.
    EXPECT_GT(m->background->numberOfRunningActions(), 0u) << "the panel's lock";
    wait(0.5);  // the first page springs in
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(m->panelTools[k - 1]->scale(), k <= 2 ? 1.f : 0.f) << "tool " << k;
    wait(0.5);
    EXPECT_EQ(m->background->numberOfRunningActions(), 0u);
}

class LandscapeMakeupViewTest : public MakeupViewTest {
protected:
    // The framework constructs the fixture before it calls SetUp, so the window size is already in
    // place when the set-up begins.
    LandscapeMakeupViewTest() { window_ = {1024, 768}; }
};

// Zoomed out so that her whole head fits over the panel: the room still fills the canvas, the
// panel lies along its foot and the frame buttons keep the corners every level has.
TEST_F(LandscapeMakeupViewTest, ShowsTheWholeFaceOverThePanelInARoomThatFillsTheCanvas) {
    startLevel(MakeupView::createScene());
    MakeupView* m = mv();
    const auto onCanvas = [m](const petal::Node* n) {
        return m->nodeToWorldTransform().applyToRect(n->boundingBox());
    };
    const petal::Rect room = onCanvas(m->background);
    EXPECT_LE(room.minX(), 0.f);
    EXPECT_GE(room.maxX(), 1024.f);
    EXPECT_LE(room.minY(), 0.f);
    EXPECT_GE(room.maxY(), 768.f);
    const petal::Rect panel = onCanvas(m->bottomPanel), face = onCanvas(m->girlFace);
    EXPECT_NEAR(panel.minY(), 0.f, 0.5f);
    EXPECT_GE(face.minY(), panel.maxY());
    EXPECT_LE(face.maxY(), 768.f);
    EXPECT_NEAR(onCanvas(m->menuButton).midX(), 512 + 0.8f * (55 - 512), 0.5f);
    EXPECT_NEAR(onCanvas(m->nextButton).midX(), 512 + 0.8f * (969 - 512), 0.5f);
    EXPECT_NEAR(onCanvas(m->menuButton).midY(), 713, 0.5f);
}

// Follows one item round its whole cycle: nothing, variants 1 to 10, and nothing again.
TEST_F(MakeupViewTest, ToolTwoShowsItsVariantsInTurnAndTheEleventhTapTakesItOff) {
    start();
    Sprite* headpiece = mv()->itemLayer2;
    EXPECT_FALSE(headpiece->isVisible());
    tapTool(2);
    // The two waits add up to the 0.4 s wiggle, with one check just before its end and one at it.
    wait(0.35);
    EXPECT_FALSE(headpiece->isVisible()) << "the face changes when the wiggle ends";
    wait(0.05);
    EXPECT_TRUE(headpiece->isVisible());
    EXPECT_EQ(headpiece->textureFile(), "MV_UseItem_2_1.png");
    EXPECT_EQ(headpiece->tag(), 1);
    EXPECT_EQ(makeupMaintain[1], 1);
    // The tap above already gave variant 1, so these nine lead to variant 10, and the next one
    // wraps to 0.
    for (int n = 2; n <= 10; ++n) useTool(2);
    EXPECT_EQ(headpiece->textureFile(), "MV_UseItem_2_10.png");
    EXPECT_EQ(makeupMaintain[1], 10);
    useTool(2);
    EXPECT_FALSE(headpiece->isVisible());
    EXPECT_EQ(headpiece->textureFile(), "MV_UseItem_2_0.png") << "the image is set even when hidden";
    EXPECT_EQ(headpiece->tag(), 0);
    EXPECT_EQ(makeupMaintain[1], 0);
}

// A tap moves to the next variant and wraps to 0 after 10, or after 9 for the eyes. At 0 the hair,
// the eyes and item 6 stay visible, while items 3 and 5 and the lips are hidden.
TEST_F(MakeupViewTest, EachItemStepsFromTheCarriedVariantAsItsRuleSays) {
    struct Case {
        int tool, carried;
        const char* shows;  // the layer's image after one tap
        bool visible;
        int n;  // the new variant: tag and slot
    };
    // An item with nothing carried steps to variant 1 even if its default picture has another
    // number. Items 1 and 6 do show a picture numbered 0, so their wrap brings back the look they
    // start with.
    const std::vector<Case> cases = {
        {1, 10, "MV_UseItem_1_0.png", true, 0},  // the hair is never taken off
        {3, 4, "MV_UseItem_3_5.png", true, 5},
        {3, 10, "MV_UseItem_3_0.png", false, 0},
        {4, 0, "MV_UseItem_4_1.png", true, 1},
        {4, 9, "MV_UseItem_4_0.png", true, 0},  // the eyes wrap at 9 and stay
        {5, 10, "MV_UseItem_5_0.png", false, 0},
        {6, 10, "MV_UseItem_6_0.png", true, 0},
        {7, 0, "MV_UseItem_7_1.png", true, 1},
        {8, 0, "Girl_Lips.png", true, 1},          // the lips are only recoloured
        {8, 10, "MV_UseItem_8_10.png", false, 0},  // carried lips keep their image too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool) + " from " + std::to_string(c.carried));
        TearDown();
        SetUp();
        // Set before start(), because the level takes the carried variant over when it builds the
        // face.
        makeupMaintain[c.tool - 1] = c.carried;
        start();
        useTool(c.tool);
        // Just a non-null starting value that each tool in the table replaces. Tool 2 has its own
        // test and no case here, so a row for it would also need a case, or the checks would look
        // at the panel's sprite.
        Sprite* layer = mv()->panelTools[0];
        switch (c.tool) {
            case 1:
                layer = mv()->itemLayer1;
                break;
            case 3:
                layer = mv()->itemLayer3;
                break;
            case 4:
                layer = mv()->girlEyeBall;
                break;
            case 5:
                layer = mv()->itemLayer5;
                break;
            case 6:
                layer = mv()->itemLayer6;
                break;
            case 7:
                layer = mv()->itemLayer7;
                break;
            case 8:
                layer = mv()->girlLips;
                break;
        }
        EXPECT_EQ(layer->textureFile(), c.shows);
        EXPECT_EQ(layer->isVisible(), c.visible);
        EXPECT_EQ(layer->tag(), c.n);
        EXPECT_EQ(makeupMaintain[c.tool - 1], c.n);
        // For the lips the variant picks the tint, so one tap from 0 gives lipColours[1] on the
        // unchanged Girl_Lips.png. The other layers must stay untinted.
        EXPECT_EQ(layer->color(), c.tool == 8 ? mv()->lipColours[c.n] : petal::Color3B::white());
    }
}

TEST_F(MakeupViewTest, CompletesOnceTwoSecondsAfterTheLastOfTheEightTools) {
    start();
    // Twelve taps go past the wrap of the hair's eleven variants, yet count as one tool used.
    for (int i = 0; i < 12; ++i) useTool(1);
    wait(2.5);
    EXPECT_FALSE(mv()->makeupDone) << "one tool many times is not the whole face";
    EXPECT_EQ(mv()->nextButton->scale(), 0.f);

    for (int k = 2; k <= 7; ++k) useTool(k);
    turnTo(4);
    // Done by hand rather than with useTool, so that the 2 s delay can be timed from the end of
    // this wiggle.
    tapTool(8);
    wait(0.4);  // tool 8's wiggle ends: the face is complete
    EXPECT_TRUE(mv()->makeupDone);
    // The checks sit on either side of the 2 s mark, at 1.95 s and 2.05 s. The later 0.25 s wait
    // then reaches 2.3 s, when the growth to 0.9 ends.
    wait(1.95);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 0u);
    EXPECT_EQ(mv()->nextButton->scale(), 0.f);
    wait(0.1);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back()->position(), (Vec2{384, 512}));
    // The next button grows in (to 0.9 in 0.3 s) and pulses between 0.9 and 1.0, 0.3 s each way.
    wait(0.25);  // 0.3 s after the celebration
    EXPECT_NEAR(mv()->nextButton->scale(), 0.9f, 0.01f);
    // Both start outside the expected range, so the first frame replaces them and the extremes
    // come from real scales.
    float low = 2, high = 0;
    for (int f = 0; f < 72; ++f) {
        frames(1);
        low = std::min(low, mv()->nextButton->scale());
        high = std::max(high, mv()->nextButton->scale());
    }
    EXPECT_NEAR(low, 0.9f, 0.01f);
    EXPECT_NEAR(high, 1.0f, 0.01f);

    // More taps on a finished face must not start a second celebration. The 3 s wait is longer
    // than its delay, so a repeat would have been heard by then.
    for (int k : {7, 8, 8}) useTool(k);
    wait(3.0);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u) << "the celebration plays once";
    // A single running action shows that the pulse was not started again on top of itself.
    EXPECT_EQ(mv()->nextButton->numberOfRunningActions(), 1u);
}

TEST_F(MakeupViewTest, APageChangeLocksArrowsAndToolsForASecondButNotTheFrameButtons) {
    start();
    tapOn(mv()->panelNextArrow);
    ASSERT_EQ(mv()->panelPage, 2);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // Still inside the one-second lock. The records are cleared next, so that the empty list below
    // speaks for the three blocked taps and not for the page turn.
    wait(0.9);
    clearRecords();
    tapOn(mv()->panelNextArrow);
    tapOn(mv()->panelPrevArrow);
    tapTool(3);
    EXPECT_EQ(mv()->panelPage, 2);
    EXPECT_TRUE(effectsPlayed().empty());
    // No wiggle has begun on tool 3, so the tap was dropped and not just left silent.
    EXPECT_EQ(mv()->panelTools[2]->numberOfRunningActions(), 0u);
    tapOn(mv()->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // Opacity 254 marks that a frame button was accepted. It looks the same to the eye as 255, but
    // tells the tests that the level is on its way out.
    EXPECT_EQ(mv()->menuButton->opacity(), 254);
    wait(0.4);
    EXPECT_EQ(screenName(), "LevelScreen");
}

TEST_F(MakeupViewTest, TheArrowsAreDimmedAndDeadAtEitherEnd) {
    start();
    EXPECT_EQ(mv()->panelPrevArrow->opacity(), 150);
    EXPECT_EQ(mv()->panelNextArrow->opacity(), 255);
    // A dead arrow neither turns the page nor makes a sound, and page 1 does not wrap round to
    // page 4.
    tapOn(mv()->panelPrevArrow);
    EXPECT_EQ(mv()->panelPage, 1);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    turnTo(4);
    EXPECT_EQ(mv()->panelPrevArrow->opacity(), 255);
    EXPECT_EQ(mv()->panelNextArrow->opacity(), 150);
    // Drops the sounds of the three page turns before the dead arrow is tried.
    clearRecords();
    tapOn(mv()->panelNextArrow);
    EXPECT_EQ(mv()->panelPage, 4);
    EXPECT_TRUE(effectsPlayed().empty());
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(mv()->panelTools[k - 1]->scale(), k >= 7 ? 1.f : 0.f) << "tool " << k;
    turnTo(3);
    EXPECT_EQ(mv()->panelNextArrow->opacity(), 255);
}

TEST_F(MakeupViewTest, TheEyesLeanAHundredthOfTheWayTowardsTheFingerAndComeBack) {
    start();
    const Vec2 home = mv()->eyeBallHome;
    ASSERT_EQ(home, (Vec2{388, 578}));
    pressLayer({600, 300});
    // The lean is measured from home and does not add up from move to move. For (700, 900) the
    // offset is (3.12, 3.22), which puts the eyes at (391.12, 581.22); for (88, 178) it is (-3,
    // -4), giving (385, 574).
    for (Vec2 p : {Vec2{700, 900}, Vec2{88, 178}}) {
        moveLayer(p);
        const Vec2 at = mv()->girlEyeBall->position();
        EXPECT_NEAR(at.x, home.x + (p.x - home.x) / 100, 0.05f);
        EXPECT_NEAR(at.y, home.y + (p.y - home.y) / 100, 0.05f);
    }
    EXPECT_EQ(mv()->girlWhitePart->position(), (Vec2{389, 578}));
    release();
    // Checked right after the release with no wait, so the eyes must be back exactly and at once.
    EXPECT_EQ(mv()->girlEyeBall->position(), home);
}

TEST_F(MakeupViewTest, AfterAFrameButtonTapTouchesStartNothingButTheEyesStillFollow) {
    start();
    // No wait follows in this test, because the menu tap changes the screen within 0.4 s and the
    // level has to be there for the checks.
    tapOn(mv()->menuButton);
    ASSERT_EQ(mv()->menuButton->opacity(), 254);
    clearRecords();
    tapTool(1);
    tapOn(mv()->panelNextArrow);
    tapOn(mv()->menuButton);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(mv()->panelTools[0]->numberOfRunningActions(), 0u);
    EXPECT_EQ(mv()->panelPage, 1);
    pressLayer({388, 300});
    moveLayer({388, 78});
    // The finger is straight below the home point, so x does not move and y shifts by (78 - 578) /
    // 100 = -5.
    EXPECT_NEAR(mv()->girlEyeBall->position().y, 578 - 5, 0.05f);
    release();
}

TEST_F(MakeupViewTest, ReEnteringShowsTheCarriedVariantsAndSteppingGoesOnFromThem) {
    start();
    // Leaves variant 2 for tool 1, variant 1 for tools 2 and 4, and variant 3 for tool 8.
    for (int k : {1, 1, 2, 4, 8, 8, 8}) useTool(k);
    start();  // the level again, from scratch but for makeupMaintain
    MakeupView* m = mv();
    EXPECT_EQ(m->itemLayer1->textureFile(), "MV_UseItem_1_2.png");
    EXPECT_EQ(m->itemLayer1->tag(), 2);
    EXPECT_TRUE(m->itemLayer2->isVisible());
    EXPECT_EQ(m->itemLayer2->textureFile(), "MV_UseItem_2_1.png");
    EXPECT_EQ(m->girlEyeBall->textureFile(), "MV_UseItem_4_1.png");
    // On the first visit the lips kept Girl_Lips.png and took a tint. Carried over, the same
    // variant comes as its own image with no tint.
    EXPECT_EQ(m->girlLips->textureFile(), "MV_UseItem_8_3.png");
    EXPECT_EQ(m->girlLips->color(), petal::Color3B::white());
    // The record of used tools starts empty again even though slot 0 carries a variant, so what
    // was worn on arrival does not count towards completion.
    EXPECT_FALSE(m->toolUsed[0]);
    useTool(1);
    EXPECT_EQ(m->itemLayer1->textureFile(), "MV_UseItem_1_3.png");
    useTool(8);
    EXPECT_EQ(m->girlLips->tag(), 4);
    EXPECT_EQ(makeupMaintain[7], 4);
}

TEST_F(MakeupViewTest, NextLeadsToTheDressUpLevelWithTheAdverts) {
    start();
    for (int k = 1; k <= 8; ++k) useTool(k);
    wait(2.0);
    // Leaves just the next button's own sound and host calls to be compared, without those of the
    // eight tools and the celebration.
    clearRecords();
    tapOn(mv()->nextButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // Comparing whole lists also fixes the order: the advert is shown first and the next one is
    // requested after it.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    // The menu button takes the mark although the next button was tapped, so both ways out share
    // one sign of leaving.
    EXPECT_EQ(mv()->menuButton->opacity(), 254);
    // The screen is still the old one at 0.35 s and the new one by 0.45 s, so the change falls
    // between the two.
    wait(0.35);
    EXPECT_EQ(screenName(), "MakeupView");
    wait(0.1);
    EXPECT_EQ(screenName(), "DressUp");
}

}  // namespace
