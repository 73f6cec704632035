// The house climb's timed half: the father, the caught test, the progress clock and both endings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "tests/game/houseclimb/HouseClimbFixture.h"

using petal::Vec2;

class HouseClaimLoopTest : public HouseClimbFixture {};

TEST_F(HouseClaimLoopTest, FatherLooksOutFiveToNineSecondsAfterEachCallAndNeverCatchesAStandingBoy) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        startHouseClimb(seed);
        const std::vector<int> delays = fatherDelays(4);
        for (int k = 1; k <= 4; ++k) {
            const int r = delays[k - 1];
            ASSERT_GE(r, 5);
            ASSERT_LE(r, 9);
            const double call = 10.0 * k;
            // The warning pops up 0.9 s before him.
            waitUntil(call + r - 0.9 - 1.0 / 60);
            EXPECT_EQ(hc->warningSign->scaleX(), 0.f);
            waitUntil(call + r - 0.9 + 1.0 / 60 + 1e-6);
            EXPECT_GT(hc->warningSign->scaleX(), 0.f);
            waitUntil(call + r - 0.05);
            EXPECT_EQ(hc->warningSign->scaleX(), 0.f);  // gone 0.1 s before he comes
            EXPECT_EQ(hc->father->scaleX(), 0.f);
            EXPECT_LT(hc->rope->scaleY(), 0.6f);  // the rope is being pulled up
            waitUntil(call + r + 0.3);
            EXPECT_FLOAT_EQ(hc->father->scaleX(), 0.6f);
            waitUntil(call + r + 2.3);
            EXPECT_FLOAT_EQ(hc->father->scaleX(), 0.6f);
            waitUntil(call + r + 2.6);
            EXPECT_EQ(hc->father->scaleX(), 0.f);
            EXPECT_FLOAT_EQ(hc->father->scaleY(), 0.3f);
            EXPECT_FALSE(gameOverShown());
        }
        EXPECT_TRUE(hc->frontBoy->isVisible());
    }
}

// One appearance of the father at F: the boy is caught when he holds on while the father's
// horizontal scale is above 0.3 (about F+0.15 to F+2.45), and safe otherwise.
TEST_F(HouseClaimLoopTest, CaughtWindowOfOneFatherAppearance) {
    struct Hold {
        double from, to;  // relative to F; to < from means held on to the end
    };
    struct Case {
        const char* what;
        std::vector<Hold> holds;
        bool caught;
    };
    const std::vector<Case> cases = {
        {"held at the top through the warning", {{-4.0, -99}}, true},
        {"held during the climb up", {{-1.0, -99}}, true},
        {"pressed while he looks out", {{+1.0, -99}}, true},
        {"released just after he passes the threshold", {{-4.0, +0.25}}, true},
        {"pressed while he still flattens above the threshold", {{+2.35, -99}}, true},
        {"released in the warning, pressed after he has gone", {{-4.0, +0.05}, {+2.55, -99}}, false},
        {"released before, pressed again after the look", {{-4.0, -0.5}, {+2.6, +5.0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        startHouseClimb(11);
        const double F = fatherEmerges(1);
        for (const Hold& h : c.holds) {
            waitUntil(F + h.from);
            pressJump();
            ASSERT_TRUE(hc->isClimbing || gameOverShown()) << "the press was not taken";
            if (h.to > h.from) {
                waitUntil(F + h.to);
                if (!gameOverShown()) release();
            }
        }
        waitUntil(F + 6.0);
        EXPECT_EQ(gameOverShown(), c.caught);
        EXPECT_EQ(hc->jumpButton->opacity() == 150, c.caught);
    }
}

TEST_F(HouseClaimLoopTest, BeingCaughtShowsTheGameOverAtTheFirstFrameAboveTheThreshold) {
    startHouseClimb(11);
    const double F = fatherEmerges(1);
    waitUntil(F - 4.0);
    pressJump();
    waitUntil(F + 0.14);
    EXPECT_FALSE(gameOverShown());
    waitUntil(F + 0.2);
    ASSERT_TRUE(gameOverShown());
    const float progressAtCatch = progress();
    EXPECT_GT(progressAtCatch, 0.f);

    // The father stays in full view, the warning is gone, the boy drops to the ground.
    EXPECT_FALSE(hc->isClimbing);
    EXPECT_FLOAT_EQ(hc->father->scaleX(), 0.6f);
    EXPECT_FLOAT_EQ(hc->father->scaleY(), 0.6f);
    EXPECT_EQ(hc->father->numberOfRunningActions(), 0u);
    EXPECT_FALSE(hc->warningSign->isVisible());
    EXPECT_EQ(hc->jumpButton->textureFile(), "HC_jumpbtn_1.png");
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_boy.png");
    // A black veil at opacity 150 over the scene, under the popup.
    const petal::Node* veil = nullptr;
    for (const petal::Node* n : hc->children())
        if (dynamic_cast<const petal::LayerColor*>(n)) veil = n;
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->opacity(), 150);
    EXPECT_EQ(veil->scaleX(), 5.f);
    EXPECT_EQ(hc->children().back(), hc->gameOverPopup);
    for (const petal::Node* n : {hc->gogglesPanelButton, hc->capPanelButton, hc->gogglesIcon, hc->capIcon,
                                 hc->jumpButton, hc->menuButton})
        EXPECT_EQ(n->position(), (Vec2{100000, 100000}));
    wait(0.5);
    EXPECT_TRUE(hc->frontBoy->isVisible());
    EXPECT_EQ(hc->climbingBoy->position(), (Vec2{382, 371}));

    // The clock and the father stop for good.
    release();
    wait(25.0);
    EXPECT_EQ(progress(), progressAtCatch);
    EXPECT_FLOAT_EQ(hc->father->scaleX(), 0.6f);
    EXPECT_EQ(hc->warningSign->numberOfRunningActions(), 0u);
}

// The caught test reads the father's scale as this frame's actions left it: a player who lets go
// in the very next input after the frame his scale passes 0.3 is already caught.
TEST_F(HouseClaimLoopTest, ReleasingJustAsTheFatherReachesTheCaughtScaleIsTooLate) {
    startHouseClimb(11);
    const double F = fatherEmerges(1);
    waitUntil(F - 4.0);
    pressJump();
    waitUntil(F);
    while (hc->father->scaleX() <= 0.3f && now() < F + 1.0) frames(1);
    ASSERT_GT(hc->father->scaleX(), 0.3f);
    EXPECT_FALSE(hc->isClimbing);
    release();
    wait(0.5);
    EXPECT_TRUE(gameOverShown());
}

class GameOverPopupTest : public HouseClimbFixture {
protected:
    // Dresses the boy (goggles 1, cap 2), then holds on until the father's first look.
    void getCaught() {
        startHouseClimb(11);
        waitUntil(2.1);
        tapOn(hc->gogglesIcon);
        wait(0.5);
        tapOn(hc->capIcon);
        wait(0.5);
        ASSERT_EQ(hc->boyCap->textureFile(), "HC_cap_2.png");
        pressJump();
        while (!gameOverShown() && now() < 20.0) frames(1);
        release();
        ASSERT_TRUE(gameOverShown());
        ASSERT_GT(progress(), 0.f);
        wait(0.5);  // the touch hold of the game over
        clearRecords();
    }
};

TEST_F(GameOverPopupTest, OnlyThePopupButtonsRespond) {
    getCaught();
    // Where the jump button, the panel and the menu button used to be.
    for (Vec2 layerPoint : {Vec2{677, 487}, Vec2{71, 517}, Vec2{71, 395}, Vec2{60, 1024 - 60 + 130}}) {
        const Vec2 p = hc->convertToWorldSpace(layerPoint);
        tap(p.x, p.y);
    }
    wait(2.0);
    EXPECT_EQ(screenName(), "HouseClaim");
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(hc->boyGoggles->textureFile(), "HC_gogals_1.png");
    EXPECT_EQ(hc->accessoryIndex, 3);
    EXPECT_FALSE(hc->isClimbing);
    EXPECT_EQ(logCount("pos["), 4u);
}

TEST_F(GameOverPopupTest, PopupButtonsLeadToTheLevelSelectOrAFreshHouseClimb) {
    struct Case {
        const char* button;
        std::string screen;
        std::vector<std::string> hostCalls;
    };
    const std::vector<Case> cases = {
        {"menu", "LevelScreen", {}},
        {"replay", "HouseClaim", {"ShowFullScreenAd", "requestNewInterstitial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        getCaught();
        HouseClaim* old = hc;
        tapOn(std::string(c.button) == "menu" ? hc->popupMenuButton : hc->popupReplayButton);
        EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
        EXPECT_EQ(hostMethods(), c.hostCalls);  // at the tap, while the button pulses
        wait(0.55 + 1.0);
        ASSERT_EQ(screenName(), c.screen);
        if (c.screen != "HouseClaim") continue;
        hc = layer<HouseClaim>();
        ASSERT_NE(hc, old);
        EXPECT_TRUE(barUntouched());
        EXPECT_EQ(hc->accessoryIndex, 1);
        EXPECT_FALSE(gameOverShown());
        EXPECT_EQ(hc->father->scaleX(), 0.f);
        EXPECT_EQ(hc->jumpButton->opacity(), 255);
        EXPECT_EQ(hc->boyGoggles->textureFile(), "HC_gogals_0.png");
        EXPECT_EQ(hc->boyCap->textureFile(), "HC_cap_0.png");
        EXPECT_TRUE(hc->frontBoy->isVisible());
        // The new scene keeps its own father schedule.
        EXPECT_TRUE(hc->isScheduled("FatherCome"));
    }
}

TEST_F(GameOverPopupTest, BackKeyStillLeavesForTheLevelSelect) {
    getCaught();
    back();
    wait(1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
}

TEST_F(HouseClaimLoopTest, ProgressIsKeptAcrossHoldsAndTwentySecondsAtTheTopWin) {
    startHouseClimb(5);
    const SafePlay play = playSafelyToTheWin();
    ASSERT_GT(play.wonAt, 0) << "never won";
    ASSERT_GE(play.holds, 2);
    for (int i = 0; i < play.holds; ++i)
        EXPECT_NEAR(play.progressAfterHold[i], play.atTopAfterHold[i] / 20.0 * 100.0, 0.3)
            << "after hold " << i + 1;
    EXPECT_GE(play.wonAt, 25.0);
    EXPECT_NEAR(play.atTop, 20.0, 2.0 / 60);
    EXPECT_EQ(progress(), 100.f);
    EXPECT_FALSE(gameOverShown());
}

TEST_F(HouseClaimLoopTest, WinningGrowsTheNextButtonInOnceAndNextLeadsToTheChatWithoutAnAdvert) {
    startHouseClimb(5);
    ASSERT_GT(playSafelyToTheWin().wonAt, 0);
    EXPECT_FALSE(hc->isClimbing);
    EXPECT_EQ(effectCount("Sparkle1.mp3"), 1u);
    EXPECT_EQ(effectCount("CompletionPopup.mp3"), 1u);
    EXPECT_EQ(hc->jumpButton->opacity(), 253);
    EXPECT_EQ(hc->jumpButton->textureFile(), "HC_jumpbtn_1.png");
    EXPECT_EQ(hc->jumpButton->position(), (Vec2{100000, 100000}));
    EXPECT_EQ(hc->father->scaleX(), 0.f);
    EXPECT_EQ(hc->father->scaleY(), 0.f);
    EXPECT_FALSE(hc->warningSign->isVisible());
    EXPECT_FALSE(hc->rope->isVisible());
    EXPECT_FALSE(hc->handsCarrier->isVisible());
    EXPECT_FALSE(hc->isScheduled("FatherCome"));
    bool burstAtCentre = false;
    for (const petal::Node* n : hc->children())
        burstAtCentre |= n->zOrder() == 1000 && n->position() == Vec2{512, 384};
    EXPECT_TRUE(burstAtCentre);

    // Grows in once: 1.1 after 0.2 s, 1.0 after 0.4 s, then still.
    wait(0.2);
    EXPECT_NEAR(hc->nextButton->scaleX(), 1.1f, 0.01f);
    wait(0.2);
    EXPECT_FLOAT_EQ(hc->nextButton->scaleX(), 1.0f);
    wait(1.0);
    EXPECT_EQ(hc->nextButton->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(hc->nextButton->scaleX(), 1.0f);
    EXPECT_TRUE(hc->frontBoy->isVisible());

    // Lifting the finger now only logs; the father never comes again.
    clearRecords();
    release();
    EXPECT_EQ(logCount("pos["), 1u);
    EXPECT_EQ(hc->jumpButton->opacity(), 253);
    wait(12.0);
    EXPECT_EQ(hc->father->scaleX(), 0.f);

    // The panel still works after the win.
    tapOn(hc->gogglesIcon);
    EXPECT_NE(hc->boyGoggles->textureFile(), "HC_gogals_0.png");
    wait(0.5);

    clearRecords();
    tapOn(hc->nextButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    wait(0.55 + 1.0);
    EXPECT_EQ(screenName(), "ChatView");
    EXPECT_TRUE(hostCalls().empty());
}
