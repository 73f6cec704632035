// The frame every level shares, on probe levels that add nothing but counters.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/screens/LevelChain.h"
#include "game/screens/LevelFrame.h"
#include "tests/game/GameFixture.h"

namespace {

// The three template arguments become the answers of the three overrides, so one class stands in
// for a level of any number and style, with or without adverts. ProbeLevel<2> takes the defaults:
// Standard style, adverts on.
template <int N, FrameStyle S = FrameStyle::Standard, bool Ads = true>
class ProbeLevel : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene() { return makeLevelScene<ProbeLevel>(); }
    // Both counters rise only when the frame passes a touch on to the level, so an unchanged began
    // proves that the frame swallowed the touch or was not listening.
    int began = 0, ended = 0;
    bool lastHit = false;

protected:
    int levelNumber() const override { return N; }
    FrameStyle frameStyle() const override { return S; }
    bool nextCallsAdverts() const override { return Ads; }
    void levelTouchBegan(bool frameButtonHit) override {
        ++began;
        lastHit = frameButtonHit;
    }
    void levelTouchEnded(const petal::Touch&) override { ++ended; }
};

using Chat = ProbeLevel<2>;

class LevelFrameTest : public GameFixture {
protected:
    // Runs one frame and then settle seconds. The default of 2.0 plus that frame carries the level
    // just past the two-second mark where its listeners appear; 0 is enough for tests that only
    // read the layout.
    template <class L>
    L* startProbe(double settle = 2.0) {
        startLevel(L::createScene());
        frames(1);
        wait(settle);
        return layer<L>();
    }
    // A button's position is in the space of its squeezed layer, while tap takes canvas points, so
    // the parent converts it first. In the tall layout a menu button at y 1094 is drawn at 512 +
    // (1094 - 512) * 0.8 = 977.6, which is on the canvas; tapping at 1094 would miss it.
    void tapButton(const petal::Node* button) {
        const petal::Vec2 c = button->parent()->convertToWorldSpace(button->position());
        tap(c.x, c.y);
    }
};

// Expected places for one window size, in layer space before the squeeze: menu and next for the
// Standard style, spaMenu and spaNext for Spa.
struct PlaceCase {
    petal::Size window;
    petal::Vec2 menu, next, spaMenu, spaNext;
    petal::Vec2 squeeze;  // the layer's (scale x, scale y)
};

class LevelFramePlaceTest : public LevelFrameTest, public ::testing::WithParamInterface<PlaceCase> {
public:
    // GoogleTest already offers the parameter in the constructor, which runs before SetUp and the
    // test body, so the window size is chosen before either of them.
    LevelFramePlaceTest() { window_ = GetParam().window; }
};

// Both styles are started in turn in the same window. The checks on the first probe are finished
// before the second one replaces its scene.
TEST_P(LevelFramePlaceTest, FrameButtonsSitAtTheStylesPlaces) {
    const PlaceCase& c = GetParam();
    auto* standard = startProbe<Chat>(0);
    EXPECT_EQ(standard->menuButton->position(), c.menu);
    EXPECT_EQ(standard->nextButton->position(), c.next);
    EXPECT_EQ(standard->menuButton->zOrder(), 0);
    EXPECT_EQ(standard->nextButton->zOrder(), 0);
    EXPECT_EQ(standard->menuButton->scale(), 1.f);
    EXPECT_EQ(standard->nextButton->scale(), 0.f);
    EXPECT_EQ(standard->menuButton->textureFile(), "setting_Menu.png");
    EXPECT_EQ(standard->nextButton->textureFile(), "setting_next.png");
    EXPECT_EQ((petal::Vec2{standard->scaleX(), standard->scaleY()}), c.squeeze);
    // The value is 130 in both orientations, but only the tall places include it: 1024 - 60 + 130
    // = 1094, against 768 - 60 = 708 in the wide window.
    EXPECT_EQ(standard->tallOffset, 130.f);

    auto* spa = startProbe<ProbeLevel<3, FrameStyle::Spa>>(0);
    EXPECT_EQ(spa->menuButton->position(), c.spaMenu);
    EXPECT_EQ(spa->nextButton->position(), c.spaNext);
    EXPECT_EQ(spa->menuButton->zOrder(), 100);
    EXPECT_EQ(spa->nextButton->zOrder(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, LevelFramePlaceTest,
    ::testing::Values(PlaceCase{{768, 1024}, {60, 1094}, {708, 1094}, {55, 1099}, {713, 1099}, {1, 0.8f}},
                      // The wide layer is squeezed in x only: the top buttons keep H - inset,
                      // where tallOffset would lift them above the 768-high canvas.
                      PlaceCase{{1024, 768}, {60, 708}, {964, 708}, {55, 713}, {969, 713}, {0.8f, 1}}));

// The chain's own level classes, whatever content they have: the frame style each one uses.
struct LevelStyleCase {
    int level;
    float inset;  // buttons at (inset, H - inset + tallOffset) and (W - inset, ...)
    int z;
    bool spaPress;  // a menu press turns the menu button to 254
};

class LevelStyleTest : public LevelFrameTest, public ::testing::WithParamInterface<LevelStyleCase> {};

// Starts the real levels through createLevelScene. The literal 768, 1024 and 130 below tie this
// test to the tall layout, so it depends on the fixture's default window being the tall one.
TEST_P(LevelStyleTest, EachLevelUsesItsFrameStyle) {
    const LevelStyleCase& c = GetParam();
    startLevel(createLevelScene(c.level));
    // The same time as startProbe's frame and two seconds, so the listeners exist before the tap
    // below.
    wait(2.0 + 1.0 / 60);
    // The concrete class differs from level to level, so the layer is taken as the scene's first
    // child and cast to the shared base. A scene that put another node first would fail the next
    // assertion.
    auto* level = dynamic_cast<LevelFrame*>(runningScene()->children().front());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->menuButton->position(), (petal::Vec2{c.inset, 1024 - c.inset + 130}));
    EXPECT_EQ(level->nextButton->position(), (petal::Vec2{768 - c.inset, 1024 - c.inset + 130}));
    EXPECT_EQ(level->menuButton->zOrder(), c.z);
    EXPECT_EQ(level->nextButton->zOrder(), c.z);
    EXPECT_EQ(level->nextButton->scale(), 0.f);
    tapButton(level->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    EXPECT_EQ(level->menuButton->opacity(), c.spaPress ? 254 : 255);
    // The Spa frame leaves sooner: its fade must have begun by 0.4 s, while the Standard frame is
    // given 0.55 s for its pulse.
    wait(c.spaPress ? 0.4 : 0.55);
    EXPECT_TRUE(engine().director().isInTransition());
}

INSTANTIATE_TEST_SUITE_P(Chain, LevelStyleTest,
                         ::testing::Values(LevelStyleCase{1, 60, 0, false}, LevelStyleCase{2, 60, 0, false},
                                           LevelStyleCase{3, 55, 100, true}, LevelStyleCase{4, 55, 100, true},
                                           LevelStyleCase{5, 60, 0, false}, LevelStyleCase{6, 60, 0, false},
                                           LevelStyleCase{7, 60, 0, false}));

// The start frame, 1.9 s and the tap's two frames come to about 1.95 s, still before the listeners
// exist. The later wait(0.1) crosses the two-second mark, and the same tap then counts.
TEST_F(LevelFrameTest, NothingListensInTheFirstTwoSeconds) {
    auto* level = startProbe<Chat>(1.9);
    level->DisableTouch();  // no listener yet: nothing to switch
    level->EnableTouch();
    EXPECT_EQ(level->touchListener, nullptr);
    tapButton(level->menuButton);
    back();
    EXPECT_EQ(level->began, 0);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    EXPECT_FALSE(engine().director().isInTransition());
    wait(0.1);
    ASSERT_NE(level->touchListener, nullptr);
    ASSERT_NE(level->backKeyListener, nullptr);
    tapButton(level->menuButton);
    EXPECT_EQ(level->began, 1);
}

// At scale 0 the button covers no area, so a tap on its place is no button hit. The level still
// receives the touch, with false as the flag.
TEST_F(LevelFrameTest, HiddenNextButtonCannotBeHit) {
    auto* level = startProbe<Chat>();
    tapButton(level->nextButton);
    EXPECT_EQ(level->began, 1);
    EXPECT_FALSE(level->lastHit);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
}

TEST_F(LevelFrameTest, MenuPulsesThenFadesToTheLevelSelect) {
    // Deliberately differs from the probe's own number, 2, so the check at the end shows that
    // leaving through the menu keeps the chosen level.
    whichLevel = 4;
    auto* level = startProbe<Chat>();
    tapButton(level->menuButton);
    EXPECT_TRUE(level->lastHit);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // The tap's release frame has already advanced the pulse by 1/60 s, so this wait lands exactly
    // on 0.2 s, where the button is smallest.
    wait(0.2 - 1.0 / 60);
    EXPECT_NEAR(level->menuButton->scale(), 0.9f, 1e-4);
    wait(0.35);
    EXPECT_TRUE(engine().director().isInTransition());
    wait(1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(whichLevel, 4);
    EXPECT_TRUE(hostMethods() ==
                std::vector<std::string>{"requestNewInterstitial"});  // the level select's own
}

TEST_F(LevelFrameTest, CompletionBurstsAndRevealsAPulsingNextButton) {
    auto* level = startProbe<Chat>();
    level->DoneLevel();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sparkle1.mp3"}));
    // Samples at 0.2, 0.4 and 0.6 s give 1.1, 1.0 and 1.1: the button first grows from 0 and then
    // keeps swinging between its full and its larger size.
    wait(0.2);
    EXPECT_NEAR(level->nextButton->scale(), 1.1f, 1e-3);
    wait(0.2);
    EXPECT_NEAR(level->nextButton->scale(), 1.0f, 1e-3);
    wait(0.2);
    EXPECT_NEAR(level->nextButton->scale(), 1.1f, 1e-3);
}

// One link of the chain: how to build the level, whether its next button calls the adverts, and
// the name of the screen that must follow.
struct NextCase {
    std::function<std::unique_ptr<petal::Scene>()> make;
    bool adverts;
    const char* leadsTo;
};

class LevelNextTest : public LevelFrameTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(LevelNextTest, NextButtonLeadsAlongTheChain) {
    startLevel(GetParam().make());
    wait(2.0 + 1.0 / 60);
    auto* level = dynamic_cast<LevelFrame*>(runningScene()->children().front());
    ASSERT_NE(level, nullptr);
    level->DoneLevel();
    // The next button starts at scale 0 and can't be hit until the completion has grown it; at 0.4
    // s it is at full size.
    wait(0.4);
    // Drops the completion's sparkle and everything recorded at the start, so the exact list
    // comparisons below see only what the press causes.
    clearRecords();
    tapButton(level->nextButton);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"TapButton.mp3"}));
    const std::vector<std::string> adverts{"ShowFullScreenAd", "requestNewInterstitial"};
    EXPECT_EQ(hostMethods(), GetParam().adverts ? adverts : std::vector<std::string>{});
    wait(0.55 + 1.0);
    EXPECT_EQ(screenName(), GetParam().leadsTo);
}

// Level 1 is the one case without adverts, and level 7 closes the chain by returning to the level
// select. Level 3 has its own test below, SpaStyleNextAsksForTheAdvertAtThePress.
INSTANTIATE_TEST_SUITE_P(
    Chain, LevelNextTest,
    ::testing::Values(NextCase{&ProbeLevel<1, FrameStyle::Standard, false>::createScene, false, "ChatView"},
                      NextCase{&ProbeLevel<2>::createScene, true, "SpaView"},
                      NextCase{&ProbeLevel<4, FrameStyle::Spa>::createScene, true, "DressUp"},
                      NextCase{&ProbeLevel<6>::createScene, true, "RestorentView"},
                      NextCase{&ProbeLevel<7>::createScene, true, "LevelScreen"}));

TEST_F(LevelFrameTest, SpaStylePressLocksEveryLaterTouch) {
    auto* level = startProbe<ProbeLevel<3, FrameStyle::Spa>>();
    tapButton(level->menuButton);
    EXPECT_EQ(level->menuButton->opacity(), 254);
    EXPECT_EQ(level->began, 1);  // the level still sees the touch that pressed
    tapButton(level->menuButton);
    // A tap at mid-canvas, away from the frame's buttons, must be swallowed too: the lock covers
    // the level's own touches and not just the buttons.
    tap(384, 512);
    EXPECT_EQ(level->began, 1);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    // Five frames have stepped the pulse by now: the first tap's release and two frames for each
    // of the two later taps. Taking them off puts the check at 0.2 s.
    wait(0.2 - 5.0 / 60);  // the press frame's action starts stepping with the release frame
    EXPECT_NEAR(level->menuButton->scale(), 0.9f, 1e-4);
    wait(0.2);
    EXPECT_TRUE(engine().director().isInTransition());
}

TEST_F(LevelFrameTest, SpaStyleNextAsksForTheAdvertAtThePress) {
    auto* level = startProbe<ProbeLevel<3, FrameStyle::Spa>>();
    level->DoneLevel();
    wait(0.4);
    clearRecords();
    tapButton(level->nextButton);
    // Pressing next marks the menu button as well, so the same 254 accompanies a press on either
    // button.
    EXPECT_EQ(level->menuButton->opacity(), 254);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    wait(0.4 + 1.0);
    EXPECT_EQ(screenName(), "MakeupView");
}

TEST_F(LevelFrameTest, BackKeyStopsEveryEffectWhileTheMusicPlaysOn) {
    whichLevel = 5;
    engine().audio().playMusic("music.mp3", true);
    auto* level = startProbe<Chat>();
    playSound("TapItem.mp3");
    back();
    ASSERT_FALSE(soundEvents().empty());
    EXPECT_EQ(soundEvents().back().kind, gametest::SoundEvent::StopAll);
    EXPECT_EQ(engine().audio().currentMusic(), "music.mp3");
    EXPECT_EQ(engine().audio().musicVolume(), 1.0f);
    // No wait comes before this check: unlike the menu button, the back key starts the fade
    // without a pulse.
    EXPECT_TRUE(engine().director().isInTransition());
    // The level has stopped: its listeners are gone with it and nothing reaches it.
    EXPECT_EQ(level->touchListener, nullptr);
    EXPECT_EQ(level->backKeyListener, nullptr);
    back();
    tapButton(level->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    wait(1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(whichLevel, 5);
}

// The second call comes at 0.5 s and moves the release from 1.0 s to 1.5 s. Were the first timer
// still running, touches would already be back on at the 1.4 s check.
TEST_F(LevelFrameTest, HoldTouchOffIsReArmedByASecondCall) {
    auto* level = startProbe<Chat>();
    level->HoldTouchOFF(1.0f);
    EXPECT_FALSE(level->touchListener->isEnabled());
    wait(0.5);
    level->HoldTouchOFF(1.0f);
    wait(0.9);
    EXPECT_FALSE(level->touchListener->isEnabled());  // 1.4 s after the first call
    tap(384, 512);
    EXPECT_EQ(level->began, 0);
    wait(0.1);
    EXPECT_TRUE(level->touchListener->isEnabled());  // 1.5 s after the first call
    tap(384, 512);
    EXPECT_EQ(level->began, 1);

    // The back key has a hold of its own, so it is blocked here although touches are on again.
    level->HoldKeyBackOFF(0.5f);
    back();
    EXPECT_FALSE(engine().director().isInTransition());
    wait(0.5);
    back();
    EXPECT_TRUE(engine().director().isInTransition());
}

// The logged point is where the touch ended, in layer space. The squeeze is about y 512, so canvas
// y 100 becomes 512 + (100 - 512) / 0.8 = -3, while y 512 stays as it is.
TEST_F(LevelFrameTest, TouchEndsAreLoggedAfterTheLevelsOwnStepWithACounterPerScene) {
    auto* level = startProbe<Chat>();
    tap(100, 512);
    press(200, 512);
    move(250, 100);
    release();
    press(300, 512);
    engine().queueTouchCancelled();  // a cancelled touch ends like a lifted one
    frames(1);
    EXPECT_EQ(level->ended, 3);
    EXPECT_EQ(logCount("pos[0]=Vec2(100.00,512.00);"), 1u);
    EXPECT_EQ(logCount("pos[1]=Vec2(250.00,-3.00);"), 1u);
    EXPECT_EQ(logCount("pos[2]=Vec2(300.00,512.00);"), 1u);
    EXPECT_EQ(level->logCount, 3);

    startProbe<Chat>();
    tap(100, 512);
    // The count is 2 because the log keeps the first scene's line, and the new scene numbers its
    // touches from 0 again.
    EXPECT_EQ(logCount("pos[0]=Vec2(100.00,512.00);"), 2u);
}

}  // namespace
