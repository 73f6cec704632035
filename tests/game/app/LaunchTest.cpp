// Launch: the canvas for the window, the advert keys, the music, the splash and its hand-over
// to the main menu; the background and foreground volumes.
#include <gtest/gtest.h>

#include "game/app/Globals.h"
#include "tests/game/GameFixture.h"

namespace {

// Launches the whole app and checks what it has set up by then: the canvas size, stored advert
// keys, music, and the timed change from splash to menu. The last suite sends the running app to
// the background and back, and compares the volumes with the sound switch on and off. Each test
// calls startApp itself, so state that must exist beforehand is written before that call.
struct WindowCase {
    petal::Size window, canvas;
};

class LaunchCanvasTest : public GameFixture, public ::testing::WithParamInterface<WindowCase> {
public:
    LaunchCanvasTest() { window_ = GetParam().window; }
};

TEST_P(LaunchCanvasTest, CanvasFollowsTheWindowsOrientation) {
    // Cleared first, so a true value afterwards can only have been set during the launch.
    isIphone5 = false;
    startApp();
    EXPECT_EQ(engine().director().designSize(), GetParam().canvas);
    EXPECT_TRUE(isIphone5);
}

// A square window counts as portrait: 900 x 900 gets the 768 x 1024 canvas.
INSTANTIATE_TEST_SUITE_P(Windows, LaunchCanvasTest,
                         ::testing::Values(WindowCase{{1920, 1080}, {1024, 768}},
                                           WindowCase{{1080, 1920}, {768, 1024}},
                                           WindowCase{{900, 900}, {768, 1024}}));

class LaunchTest : public GameFixture {};

TEST_F(LaunchTest, ResetsTheAdvertKeysWhateverThePreviousRunStored) {
    engine().store().setFloat("AdScaleRatio", 0.5f);
    engine().store().setBool("isAdLoaded", true);
    engine().store().setBool("isVideoClosed", true);
    engine().store().flush();
    startApp();
    engine().store().reload();
    // The fallbacks differ from the expected values (0 against 1, true against false), so a
    // missing key fails the test too.
    EXPECT_FLOAT_EQ(engine().store().getFloat("AdScaleRatio", 0.f), 1.0f);
    EXPECT_FALSE(engine().store().getBool("isAdLoaded", true));
    // The video keys keep their last values across runs.
    EXPECT_TRUE(engine().store().getBool("isVideoClosed", false));
}

TEST_F(LaunchTest, PlaysTheMusicLoopedAndShowsTheSplashThenTheMenuWithoutAFade) {
    startApp();
    // Fatal when empty, since front() on an empty container is undefined.
    ASSERT_FALSE(soundEvents().empty());
    EXPECT_EQ(soundEvents().front().kind, gametest::SoundEvent::Music);
    EXPECT_EQ(soundEvents().front().file, "music.mp3");
    EXPECT_TRUE(soundEvents().front().loop);
    EXPECT_EQ(engine().director().animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(engine().director().displayStats());

    frames(1);
    EXPECT_EQ(screenName(), "SplashScreen");
    auto splash = findTexture("splash-screen.png");
    ASSERT_TRUE(splash);
    // (384, 512) is the middle of a 768 x 1024 canvas.
    EXPECT_FLOAT_EQ(splash->x, 384);
    EXPECT_FLOAT_EQ(splash->y, 512);
    EXPECT_FLOAT_EQ(layer<petal::Node>()->scaleY(), 0.8f);

    // With the frame already run, this stops at about 1.92 s and the next wait at about 2.02 s,
    // which brackets a change at two seconds.
    wait(1.9);
    EXPECT_EQ(screenName(), "SplashScreen");
    wait(0.1);
    EXPECT_EQ(screenName(), "MainScreen");
    EXPECT_FALSE(engine().director().isInTransition());
}

struct VolumeCase {
    int music;
    float afterForeground;
};

class BackgroundTest : public GameFixture, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(BackgroundTest, BackgroundSilencesAndForegroundRestoresOnlyWithSoundOn) {
    startApp();
    frames(1);
    // Set after the launch, so that startup code cannot overwrite the case's value.
    Music = GetParam().music;
    engine().application()->enterBackground();
    EXPECT_TRUE(engine().director().isPaused());
    // This is the smallest positive normal float: inaudible, but not zero.
    EXPECT_EQ(engine().audio().musicVolume(), 1.1754944e-38f);
    EXPECT_EQ(engine().audio().effectsVolume(), 1.1754944e-38f);
    EXPECT_EQ(engine().audio().currentMusic(), "music.mp3");  // silenced, not stopped

    engine().application()->returnToForeground();
    EXPECT_FALSE(engine().director().isPaused());
    EXPECT_EQ(engine().audio().musicVolume(), GetParam().afterForeground);
    EXPECT_EQ(engine().audio().effectsVolume(), GetParam().afterForeground);
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, BackgroundTest,
                         ::testing::Values(VolumeCase{1, 1.0f}, VolumeCase{0, 1.1754944e-38f}));

// The desktop restores the player's last sound switch just after launch: the menu then shows
// the off image and the game stays silent, and the switch reads back as the menu leaves it.
TEST_F(LaunchTest, ASoundSwitchRestoredAfterLaunchIsTheMenusOwn) {
    startApp();
    petal::Application* app = engine().application();
    EXPECT_TRUE(app->soundSwitchOn());
    app->setSoundSwitch(false);
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(engine().audio().musicVolume(), 1.1754944e-38f);
    EXPECT_EQ(engine().audio().effectsVolume(), 1.1754944e-38f);
    wait(2.5);  // the splash hands over to the menu
    EXPECT_TRUE(findTexture("Setting_sound_0.png").has_value());
    EXPECT_FALSE(findTexture("Setting_sound_1.png").has_value());
    wait(2.1);  // the menu listens; its sound button turns the sound back on
    tapNode("Setting_sound_0.png");
    EXPECT_TRUE(app->soundSwitchOn());
    EXPECT_EQ(engine().audio().musicVolume(), 1.0f);
}

}  // namespace
