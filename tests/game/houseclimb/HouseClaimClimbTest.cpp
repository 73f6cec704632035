// The house climb's controls: the jump press and release with the climb, the panel, the frame.
#include <gtest/gtest.h>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Layout.h"
#include "tests/game/houseclimb/HouseClimbFixture.h"

using petal::Vec2;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class HouseClaimClimbTest : public HouseClimbFixture {};

// Checks the state at the start before any time is waited for, then follows the rope on the clock.
TEST_F(HouseClaimClimbTest, BuildsTheHouseWithTheBoyStandingAndTheRopeUnrollingAfterASecond) {
    startHouseClimb();
    EXPECT_EQ(screenName(), "HouseClaim");
    EXPECT_TRUE(hc->frontBoy->isVisible());
    EXPECT_TRUE(hc->boyGoggles->isVisible());
    EXPECT_EQ(hc->boyGoggles->textureFile(), "HC_gogals_0.png");
    EXPECT_EQ(hc->boyCap->textureFile(), "HC_cap_0.png");
    EXPECT_FALSE(hc->climbingBoy->isVisible());
    EXPECT_FALSE(hc->leftHand->isVisible());
    EXPECT_EQ(hc->jumpButton->textureFile(), "HC_jumpbtn_2.png");
    EXPECT_EQ(hc->jumpButton->opacity(), 255);
    // The father, the warning, the popup and the next button start out of sight through a
    // horizontal scale of zero, not through the visible flag. The father keeps a height of 0.6, so
    // widening him is enough to bring him out.
    EXPECT_EQ(hc->father->scaleX(), 0.f);
    EXPECT_FLOAT_EQ(hc->father->scaleY(), 0.6f);
    EXPECT_EQ(hc->warningSign->scaleX(), 0.f);
    EXPECT_EQ(hc->gameOverPopup->scaleX(), 0.f);
    EXPECT_EQ(hc->gameOverPopup->zOrder(), 1);
    EXPECT_EQ(hc->nextButton->scaleX(), 0.f);
    EXPECT_EQ(hc->accessoryIndex, 1);
    EXPECT_EQ(progress(), 0.f);
    // Drawing order: the girl is behind the grille, the boy in front of the house.
    const auto order = dump();
    // Gives a node's place in the dumped drawing order, where a higher index is drawn later and so
    // on top, or -1 when the node is not in it.
    auto indexOf = [&](const petal::Node* n) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].node == n) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(indexOf(hc->climbProgress), indexOf(hc->figureBody));
    EXPECT_LT(indexOf(hc->girlFace), indexOf(hc->grille));
    EXPECT_LT(indexOf(hc->grille), indexOf(hc->rope));
    EXPECT_LT(indexOf(hc->capIcon), indexOf(hc->gameOverPopup));

    // The rope is still rolled up at 1.0 s and then unrolls evenly over 0.5 s: half its length at
    // 1.25 s, all of it at 1.5 s.
    EXPECT_EQ(hc->rope->scaleY(), 0.f);
    wait(1.0);
    EXPECT_NEAR(hc->rope->scaleY(), 0.f, 1e-6f);
    wait(0.25);
    EXPECT_NEAR(hc->rope->scaleY(), 0.5f, 0.01f);
    wait(0.25);
    EXPECT_FLOAT_EQ(hc->rope->scaleY(), 1.f);
}

// An early touch is dropped, not kept for later: the press at 1.9 s starts no climb, plays no
// sound and does not even log its position.
TEST_F(HouseClaimClimbTest, NoTouchIsTakenInTheFirstTwoSeconds) {
    startHouseClimb();
    waitUntil(1.9);
    pressJump();
    EXPECT_EQ(hc->jumpButton->opacity(), 255);
    EXPECT_FALSE(hc->isClimbing);
    release();
    tapOn(hc->gogglesIcon);
    EXPECT_EQ(hc->boyGoggles->textureFile(), "HC_gogals_0.png");
    EXPECT_EQ(effectCount("TapButton.mp3") + effectCount("TapItem.mp3"), 0u);
    EXPECT_EQ(logCount("pos[0]"), 0u);

    waitUntil(2.0);
    pressJump();
    EXPECT_TRUE(hc->isClimbing);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
}

// Follows one full hold: climb, arrival at the top, progress, release and slide back to the
// ground.
TEST_F(HouseClaimClimbTest, PressClimbsForThreeSecondsThenTheBarRunsAtTheTop) {
    startHouseClimb();
    waitUntil(2.5);
    pressJump();
    // The later moments are counted from the press, as the 3 s climb starts there and not with the
    // scene.
    const double pressed = now();
    EXPECT_TRUE(hc->isClimbing);
    // The button's opacity tells its state in steps too small to see: 255 at rest, 254 while held.
    // The timed tests also expect 253 after the win.
    EXPECT_EQ(hc->jumpButton->opacity(), 254);
    EXPECT_EQ(hc->jumpButton->textureFile(), "HC_jumpbtn_2.png");
    EXPECT_FALSE(hc->frontBoy->isVisible());
    EXPECT_FALSE(hc->boyCap->isVisible());
    EXPECT_FALSE(hc->boyGoggles->isVisible());
    EXPECT_TRUE(hc->climbingBoy->isVisible());
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_boy.png");
    EXPECT_TRUE(hc->leftHand->isVisible());

    waitUntil(pressed + 1.5);
    // Half of the 3 s has lifted him 90 above his ground height of 371, to 461. That is far less
    // than half of the 400 up to the 771 expected at the top.
    EXPECT_NEAR(hc->climbingBoy->position().y, 371 + 90, 1.f);
    EXPECT_NEAR(hc->handsCarrier->position().y, hc->climbingBoy->position().y, 0.01f);
    EXPECT_NE(hc->leftHand->rotation(), 0.f);  // the hands swing while he climbs
    // One frame early he must still be climbing with the bar untouched, which pins the arrival to
    // the exact frame and shows that climbing itself earns no progress.
    waitUntil(pressed + 3.0 - 1.0 / 60);
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_boy.png");
    EXPECT_TRUE(barUntouched());

    waitUntil(pressed + 3.0);
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_upboy.png");
    EXPECT_EQ(hc->climbingBoy->position(), (Vec2{335, 771}));
    EXPECT_FALSE(hc->handsCarrier->isVisible());
    EXPECT_FALSE(hc->leftHand->isVisible());
    waitUntil(pressed + 4.0);
    // 1 / 20 of the bar is 5 percent. One frame is worth about 0.08, so the tolerance allows for
    // little more than a single frame.
    EXPECT_NEAR(progress(), 5.f, 0.1f);  // 1 s of the 20 s

    release();
    // Read straight after the release and compared exactly 2.5 s later, so the bar has to stop at
    // the release, not when the boy lands, and must not drain.
    const float kept = progress();
    EXPECT_FALSE(hc->isClimbing);
    EXPECT_EQ(hc->jumpButton->opacity(), 255);
    EXPECT_EQ(hc->jumpButton->textureFile(), "HC_jumpbtn_1.png");
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_boy.png");
    EXPECT_TRUE(hc->leftHand->isVisible());
    EXPECT_EQ(hc->leftHand->rotation(), 0.f);
    // The slide back takes 0.5 s. Only then does the standing boy replace the climbing one, who is
    // back at his starting place for the next press.
    wait(0.5);
    EXPECT_TRUE(hc->frontBoy->isVisible());
    EXPECT_FALSE(hc->climbingBoy->isVisible());
    EXPECT_EQ(hc->climbingBoy->position(), (Vec2{382, 371}));
    wait(2.0);
    EXPECT_EQ(progress(), kept);
}

// The arrival due 3 s after the press has to be cancelled by the release; otherwise the boy would
// turn up at the top, and the bar would run, with no finger down.
TEST_F(HouseClaimClimbTest, ReleaseMidClimbCancelsReachingTheTopAndTheBarNeverMoves) {
    startHouseClimb();
    waitUntil(2.5);
    pressJump();
    wait(1.5);
    release();
    const float fromY = hc->climbingBoy->position().y;
    EXPECT_GT(fromY, 371.f + 80);
    wait(0.25);
    // 0.25 s is half of the slide, so he is midway between the release height and the ground: from
    // about 461 to about 416.
    EXPECT_NEAR(hc->climbingBoy->position().y, (fromY + 371) / 2, 1.f);  // slides back from where he was
    // Five seconds go well past the moment the abandoned climb would have ended. Checking each
    // frame also catches a change that lasts only briefly.
    for (int i = 0; i < 5 * 60; ++i) {
        frames(1);
        ASSERT_NE(hc->climbingBoy->textureFile(), "HC_upboy.png") << "reached the top after the release";
        ASSERT_TRUE(barUntouched());
    }
    EXPECT_TRUE(hc->frontBoy->isVisible());
    EXPECT_EQ(hc->climbingBoy->position(), (Vec2{382, 371}));
}

// A press during the slide back starts the climb afresh from where the boy is.
TEST_F(HouseClaimClimbTest, JumpDuringTheSlideBackStartsACleanClimbFromWhereTheBoyIs) {
    startHouseClimb();
    waitUntil(2.5);
    pressJump();
    wait(3.0);
    release();
    wait(0.25);
    const float midY = hc->climbingBoy->position().y;
    pressJump();
    const double pressed = now();
    // The old slide's back-on-the-ground step never comes: the standing boy stays hidden.
    for (int i = 0; i < 60; ++i) {
        // Only 0.25 s of the old slide was left, so these 60 frames run well past the moment it
        // would have ended.
        frames(1);
        ASSERT_FALSE(hc->frontBoy->isVisible());
        ASSERT_TRUE(hc->climbingBoy->isVisible());
    }
    EXPECT_GT(hc->climbingBoy->position().y, midY);  // climbing up, not sliding down
    // Starting partway up makes no difference to the end: 3 s after the second press he is at the
    // same spot as after a climb from the ground.
    waitUntil(pressed + 3.0);
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_upboy.png");
    EXPECT_EQ(hc->climbingBoy->position(), (Vec2{335, 771}));
}

TEST_F(HouseClaimClimbTest, TouchesEndingAwayFromAPressedJumpOnlyLogTheirPosition) {
    startHouseClimb();
    waitUntil(2.5);
    tap(400, 300);
    EXPECT_EQ(hc->jumpButton->textureFile(), "HC_jumpbtn_2.png");  // never released, never pressed
    EXPECT_EQ(hc->jumpButton->opacity(), 255);
    // A press and its release give one line between them, not two.
    ASSERT_EQ(logLines().size(), 1u);
    // The log holds the point in the layer's own coordinates, so the tapped canvas point has to be
    // converted before the expected text is built.
    const Vec2 layerPoint = hc->convertToNodeSpace({400, 300});
    char expected[64];
    std::snprintf(expected, sizeof expected, "pos[0]=Vec2(%0.2f,%0.2f);", layerPoint.x, layerPoint.y);
    EXPECT_TRUE(logged(expected)) << logLines().front();
}

// Both icons draw from a single counter, so a cap's number depends on how many goggles were tapped
// before it.
TEST_F(HouseClaimClimbTest, GogglesAndCapShareOneCounterFromOneToEight) {
    startHouseClimb();
    waitUntil(2.5);
    // (icon tapped, worn sprite, image it then shows)
    struct Step {
        bool goggles;
        const char* shows;
    };
    // Three goggles taps use up 1 to 3, so the first cap shown is 4. The eighth tap shows 8 and
    // the ninth starts again at 1.
    const std::vector<Step> steps = {
        {true, "HC_gogals_1.png"}, {true, "HC_gogals_2.png"}, {true, "HC_gogals_3.png"},
        {false, "HC_cap_4.png"},   {false, "HC_cap_5.png"},   {true, "HC_gogals_6.png"},
        {false, "HC_cap_7.png"},   {false, "HC_cap_8.png"},   {true, "HC_gogals_1.png"},
        {false, "HC_cap_2.png"},
    };
    // Bursts are recognised by their z order of 1000; what is already there at that order is
    // counted first and subtracted at the end.
    size_t particlesBefore = 0;
    for (const petal::Node* n : hc->children()) particlesBefore += n->zOrder() == 1000;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        tapOn(steps[i].goggles ? hc->gogglesIcon : hc->capIcon);
        petal::Sprite* worn = steps[i].goggles ? hc->boyGoggles : hc->boyCap;
        EXPECT_EQ(worn->textureFile(), steps[i].shows);
        EXPECT_EQ(effectCount("TapItem.mp3"), i + 1);
        EXPECT_EQ(effectCount("Sparkle2.mp3"), i + 1);
        // Each accessory tap blocks touches for half a second, so a shorter wait would lose the
        // next step's tap.
        wait(0.5);
    }
    size_t particles = 0;
    for (const petal::Node* n : hc->children()) {
        if (n->zOrder() != 1000) continue;
        ++particles;
    }
    EXPECT_EQ(particles - particlesBefore, steps.size());
    // The counter holds the number the next tap will show: the ninth and tenth taps used 1 and 2,
    // which leaves 3.
    EXPECT_EQ(hc->accessoryIndex, 3);
    // The panel icons never change.
    EXPECT_EQ(hc->gogglesIcon->textureFile(), "HC_gogals_0.png");
    EXPECT_EQ(hc->capIcon->textureFile(), "HC_cap_0.png");
}

TEST_F(HouseClaimClimbTest, AnAccessoryTapHoldsTouchesOffForHalfASecond) {
    startHouseClimb();
    waitUntil(2.5);
    tapOn(hc->gogglesIcon);
    EXPECT_GT(hc->gogglesIcon->scaleX(), 1.f);  // the icon pops
    wait(0.3);
    tapOn(hc->capIcon);
    EXPECT_EQ(hc->boyCap->textureFile(), "HC_cap_0.png");
    // The hold covers the jump button as well as the panel.
    pressJump();
    EXPECT_FALSE(hc->isClimbing);
    release();
    wait(0.2);
    tapOn(hc->capIcon);
    // The cap shows 2, not 3: the goggles took 1 and the blocked tap did not use up a number.
    EXPECT_EQ(hc->boyCap->textureFile(), "HC_cap_2.png");
}

// The button already sits at its final place with a scale of zero, so the tap goes exactly where
// it will appear.
TEST_F(HouseClaimClimbTest, TheHiddenNextButtonCannotBeHitBeforeTheWin) {
    startHouseClimb();
    waitUntil(2.5);
    const Vec2 where = hc->convertToWorldSpace(hc->nextButton->position());
    tap(where.x, where.y);
    // Longer than the 0.55 s pulse and the scene change together, so a tap that had been taken
    // would show as another screen.
    wait(3.0);
    EXPECT_EQ(screenName(), "HouseClaim");
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    EXPECT_EQ(hc->nextButton->numberOfRunningActions(), 0u);
}

TEST_F(HouseClaimClimbTest, MenuButtonPulsesAndReturnsToTheLevelSelect) {
    startHouseClimb();
    waitUntil(2.5);
    tapOn(hc->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    EXPECT_FALSE(hc->isClimbing);
    // 0.55 s for the button's pulse, then a second for the change of scene.
    wait(0.55 + 1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 0u);
}

class HouseClaimLandscapeTest : public HouseClimbFixture {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, so the canvas size is in
    // place before the test starts the level.
    HouseClaimLandscapeTest() { window_ = {1024, 768}; }
};

// On the wide canvas the whole house shows, zoomed out: the pieces keep their tall places in the
// level, the room covers the canvas, the bar above the window and the next button lie on it,
// and the climb plays by touches where the button now shows.
TEST_F(HouseClaimLandscapeTest, TheWholeHouseShowsZoomedOutAndTheClimbStillWorks) {
    startHouseClimb();
    EXPECT_EQ(hc->jumpButton->position(), (Vec2{677, 487}));
    const auto onCanvas = [this](const petal::Node* n) {
        return n->parent()->nodeToWorldTransform().applyToRect(n->boundingBox());
    };
    const petal::Rect room = onCanvas(hc->background);
    EXPECT_LE(room.minX(), 0.5f);
    EXPECT_GE(room.maxX(), 1023.5f);
    EXPECT_LE(room.minY(), 0.5f);
    EXPECT_GE(room.maxY(), 767.5f);
    EXPECT_LE(onCanvas(hc->progressFrame).maxY(), 768.f);
    hc->nextButton->setScale(1.f);
    EXPECT_NEAR(onCanvas(hc->nextButton).midX(), 512 + 0.8f * (964 - 512), 0.5f);
    EXPECT_NEAR(onCanvas(hc->nextButton).midY(), 708, 0.5f);
    hc->nextButton->setScale(0.f);
    waitUntil(2.5);
    pressJump();
    EXPECT_TRUE(hc->isClimbing);
    wait(3.0);
    EXPECT_EQ(hc->climbingBoy->textureFile(), "HC_upboy.png");
}
