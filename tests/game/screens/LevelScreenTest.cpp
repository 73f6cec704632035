// The level select: paging with dimmed arrows, pulses as locks, starting a level, going home.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/screens/LevelScreen.h"
#include "tests/game/GameFixture.h"

namespace {

class LevelScreenTest : public GameFixture {
protected:
    // whichLevel must be set before the scene is created, because the screen opens on that level's
    // picture and number. The extra 0.1 s lets the screen start listening, so callers can tap at
    // once.
    LevelScreen* open(int level) {
        whichLevel = level;
        startLevel(LevelScreen::createScene());
        frames(1);
        wait(0.1);
        return layer<LevelScreen>();
    }
    // Aims at the middle of the bounding box instead of the node's position, so the tap lands
    // centrally whatever the anchor point, and carries it through the parent's transform into
    // canvas points.
    void tapCentreOf(const petal::Node* node) {
        const petal::Rect box = node->parent()->nodeToWorldTransform().applyToRect(node->boundingBox());
        tap(box.midX(), box.midY());
    }
};

// Expected arrow opacities for one level: 255 when there is a level to page to, 150 at the end of
// the range.
struct ArrowCase {
    int level;
    int prev, next;
};

class LevelScreenArrowTest : public LevelScreenTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(LevelScreenArrowTest, ArrowsAreDimmedAtTheEnds) {
    LevelScreen* screen = open(GetParam().level);
    EXPECT_EQ(screen->prevLevelArrow->opacity(), GetParam().prev);
    EXPECT_EQ(screen->nextLevelArrow->opacity(), GetParam().next);
    EXPECT_TRUE(screen->prevLevelArrow->isFlippedX());
    EXPECT_EQ(screen->levelPicture->textureFile(), "LS_level_" + std::to_string(GetParam().level) + ".png");
    EXPECT_EQ(screen->levelNumberSprite->textureFile(),
              "level_NO_" + std::to_string(GetParam().level) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenArrowTest,
                         ::testing::Values(ArrowCase{1, 150, 255}, ArrowCase{3, 255, 255},
                                           ArrowCase{7, 255, 150}));

TEST_F(LevelScreenTest, OpeningAsksForAnAdvertAndListensAfterATenthOfASecond) {
    // Bypasses open(), whose 0.1 s wait would skip the deaf period that this test checks.
    startLevel(LevelScreen::createScene());
    frames(1);
    auto* screen = layer<LevelScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"requestNewInterstitial"}));
    EXPECT_EQ(screen->homeButton->position(), (petal::Vec2{62, 1024 - 60 + 130}));
    EXPECT_EQ(screen->homeButton->zOrder(), 100);

    tapCentreOf(screen->nextLevelArrow);
    back();
    EXPECT_EQ(whichLevel, 1);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    EXPECT_FALSE(engine().director().isInTransition());
    wait(0.1);
    tapCentreOf(screen->nextLevelArrow);
    EXPECT_EQ(whichLevel, 2);
}

// A tap changes whichLevel and the arrows at once, but the pictures follow only when the pulse
// ends. Each round therefore checks the old picture before the wait and the new one after it.
TEST_F(LevelScreenTest, NextPagesFromOneToSevenAndThenStops) {
    LevelScreen* screen = open(1);
    for (int level = 2; level <= 7; ++level) {
        tapCentreOf(screen->nextLevelArrow);
        EXPECT_EQ(whichLevel, level);
        EXPECT_EQ(screen->prevLevelArrow->opacity(), 255);
        // The pictures change when the 0.55 s pulse ends.
        EXPECT_EQ(screen->levelPicture->textureFile(), "LS_level_" + std::to_string(level - 1) + ".png");
        // This wait also ends the pulse that blocks further taps; without it the next round's tap
        // would be ignored.
        wait(0.55);
        EXPECT_EQ(screen->levelPicture->textureFile(), "LS_level_" + std::to_string(level) + ".png");
        EXPECT_EQ(screen->levelNumberSprite->textureFile(), "level_NO_" + std::to_string(level) + ".png");
    }
    EXPECT_EQ(screen->nextLevelArrow->opacity(), 150);
    tapCentreOf(screen->nextLevelArrow);
    EXPECT_EQ(whichLevel, 7);
    // Six sounds for the six pages from 2 to 7; the tap on the dimmed arrow at level 7 adds none.
    EXPECT_EQ(effectCount("TapButton.mp3"), 6u);

    for (int level = 6; level >= 1; --level) {
        tapCentreOf(screen->prevLevelArrow);
        wait(0.55);
    }
    EXPECT_EQ(whichLevel, 1);
    EXPECT_EQ(screen->prevLevelArrow->opacity(), 150);
    EXPECT_EQ(screen->nextLevelArrow->opacity(), 255);
}

// The pulse lasts 0.55 s, so the tap after 0.4 s is dropped and the level stays at 4. After
// another 0.2 s the pulse is over and the next tap reaches 5.
TEST_F(LevelScreenTest, ATapDuringAnArrowsPulseIsIgnored) {
    LevelScreen* screen = open(3);
    tapCentreOf(screen->nextLevelArrow);
    wait(0.4);
    tapCentreOf(screen->nextLevelArrow);
    EXPECT_EQ(whichLevel, 4);
    wait(0.2);
    tapCentreOf(screen->nextLevelArrow);
    EXPECT_EQ(whichLevel, 5);
}

struct StartCase {
    int level;
    const char* screen;
};

class LevelStartTest : public LevelScreenTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartTest, PictureStartsTheChosenLevelAfterThePulseAndAFade) {
    LevelScreen* screen = open(GetParam().level);
    // Removes the advert request made on opening, so the lists below hold only what the tap on the
    // picture causes.
    clearRecords();
    tapCentreOf(screen->levelPicture);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sparkle2.mp3"}));  // no button sound
    EXPECT_EQ(screen->homeButton->opacity(), 254);
    // The two checks bracket the end of the pulse: no fade yet after 0.5 s, but one under way 0.1
    // s later.
    wait(0.5);
    EXPECT_FALSE(engine().director().isInTransition());
    wait(0.1);
    EXPECT_TRUE(engine().director().isInTransition());
    wait(1.0);
    EXPECT_EQ(screenName(), GetParam().screen);
    EXPECT_EQ(whichLevel, GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Chain, LevelStartTest,
                         ::testing::Values(StartCase{1, "HouseClaim"}, StartCase{2, "ChatView"},
                                           StartCase{3, "SpaView"}, StartCase{4, "MakeupView"},
                                           StartCase{5, "DressUp"}, StartCase{6, "cardView"},
                                           StartCase{7, "RestorentView"}));

// Runs the same checks for both ways out, the picture and the home button, each on a freshly
// opened screen.
TEST_F(LevelScreenTest, AfterAStartOrHomeEveryTapIsIgnoredButTheBackKeyWorks) {
    for (bool viaHome : {false, true}) {
        SCOPED_TRACE(viaHome);
        LevelScreen* screen = open(2);
        clearRecords();
        tapCentreOf(viaHome ? screen->homeButton : screen->levelPicture);
        // Keeps the host calls made by the first tap; the three taps that follow must leave this
        // list unchanged.
        const auto asked = hostMethods();
        // Short enough to stay inside the first tap's pulse, so the screen is still shown when the
        // other taps arrive.
        wait(0.1);
        tapCentreOf(screen->homeButton);
        tapCentreOf(screen->levelPicture);
        tapCentreOf(screen->nextLevelArrow);
        EXPECT_EQ(hostMethods(), asked);
        EXPECT_EQ(whichLevel, 2);
        // Summing over both nodes suits either way out: the tapped one runs its single pulse and
        // the other must stay idle.
        EXPECT_EQ(
            screen->levelPicture->numberOfRunningActions() + screen->homeButton->numberOfRunningActions(),
            1u);
        back();  // the back key ignores the home button's state
        // One advert comes from the first tap and one from the back key.
        EXPECT_EQ(hostCallCount("ShowFullScreenAd"), 2u);
    }
}

TEST_F(LevelScreenTest, HomeShowsTheAdvertAndReturnsToTheMainMenu) {
    LevelScreen* screen = open(5);
    clearRecords();
    tapCentreOf(screen->homeButton);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"TapButton.mp3"}));
    wait(0.55 + 1.0);
    EXPECT_EQ(screenName(), "MainScreen");
    // Going home does not keep the level that was open: 5 has become 1 by the time the main menu
    // shows.
    EXPECT_EQ(whichLevel, 1);
}

TEST_F(LevelScreenTest, BackKeyShowsTheAdvertLocksForTwoSecondsAndGoesHome) {
    open(3);
    clearRecords();
    back();
    // The second press falls within the lock, so the list below holds a single advert. Unlike the
    // home button, the back key does not request a new one.
    back();
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd"}));
    wait(1.0);
    EXPECT_EQ(screenName(), "MainScreen");
}

// Canvas y 432 lies 80 below the centre, which is 80 / 0.8 = 100 in the layer, hence 412. Touches
// at y 512 are logged unchanged, and the cancelled third touch takes the next number like a lifted
// one.
TEST_F(LevelScreenTest, TouchEndsAndCancelsAreLoggedWithACounterFromZero) {
    open(1);
    wait(0.1);
    tap(384, 512);
    tap(384, 512);
    press(100, 432);
    engine().queueTouchCancelled();
    frames(1);
    EXPECT_EQ(logCount("pos[0]=Vec2(384.00,512.00);"), 1u);
    EXPECT_EQ(logCount("pos[1]=Vec2(384.00,512.00);"), 1u);
    EXPECT_EQ(logCount("pos[2]=Vec2(100.00,412.00);"), 1u);  // layer space: squeezed 0.8 about y 512
}

}  // namespace
