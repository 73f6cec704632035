// The frame every level shares, on probe levels that add nothing but counters.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/Helpers.h"
#include "game/screens/LevelFrame.h"
#include "tests/game/GameFixture.h"

namespace {

template <int N, FrameStyle S = FrameStyle::Standard, bool Ads = true>
class ProbeLevel : public LevelFrame {
public:
    static std::unique_ptr<petal::Scene> createScene() { return makeLevelScene<ProbeLevel>(); }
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
    template <class L>
    L* startProbe(double settle = 2.0) {
        startLevel(L::createScene());
        frames(1);
        wait(settle);
        return layer<L>();
    }
    void tapButton(const petal::Node* button) {
        const petal::Vec2 c = button->parent()->convertToWorldSpace(button->position());
        tap(c.x, c.y);
    }
};

TEST_F(LevelFrameTest, FrameButtonsSitAtTheStylesPlaces) {
    auto* standard = startProbe<Chat>(0);
    EXPECT_EQ(standard->menuButton->position(), (petal::Vec2{60, 1094}));
    EXPECT_EQ(standard->nextButton->position(), (petal::Vec2{708, 1094}));
    EXPECT_EQ(standard->menuButton->zOrder(), 0);
    EXPECT_EQ(standard->menuButton->scale(), 1.f);
    EXPECT_EQ(standard->nextButton->scale(), 0.f);
    EXPECT_EQ(standard->menuButton->textureFile(), "setting_Menu.png");
    EXPECT_EQ(standard->nextButton->textureFile(), "setting_next.png");
    EXPECT_EQ(standard->scaleY(), 0.8f);
    EXPECT_EQ(standard->tallOffset, 130.f);

    auto* spa = startProbe<ProbeLevel<3, FrameStyle::Spa>>(0);
    EXPECT_EQ(spa->menuButton->position(), (petal::Vec2{55, 1099}));
    EXPECT_EQ(spa->nextButton->position(), (petal::Vec2{713, 1099}));
    EXPECT_EQ(spa->menuButton->zOrder(), 100);
    EXPECT_EQ(spa->nextButton->zOrder(), 100);
}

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

TEST_F(LevelFrameTest, HiddenNextButtonCannotBeHit) {
    auto* level = startProbe<Chat>();
    tapButton(level->nextButton);
    EXPECT_EQ(level->began, 1);
    EXPECT_FALSE(level->lastHit);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
}

TEST_F(LevelFrameTest, MenuPulsesThenFadesToTheLevelSelect) {
    whichLevel = 4;
    auto* level = startProbe<Chat>();
    tapButton(level->menuButton);
    EXPECT_TRUE(level->lastHit);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
    wait(0.2 - 1.0 / 60);
    EXPECT_NEAR(level->menuButton->scale(), 0.9f, 1e-4);
    wait(0.35);
    EXPECT_TRUE(engine().director().isInTransition());
    wait(1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(whichLevel, 4);
    EXPECT_TRUE(hostMethods() == std::vector<std::string>{"requestNewInterstitial"});  // the level select's own
}

TEST_F(LevelFrameTest, CompletionBurstsAndRevealsAPulsingNextButton) {
    auto* level = startProbe<Chat>();
    level->DoneLevel();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sparkle1.mp3"}));
    wait(0.2);
    EXPECT_NEAR(level->nextButton->scale(), 1.1f, 1e-3);
    wait(0.2);
    EXPECT_NEAR(level->nextButton->scale(), 1.0f, 1e-3);
    wait(0.2);
    EXPECT_NEAR(level->nextButton->scale(), 1.1f, 1e-3);
}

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
    wait(0.4);
    clearRecords();
    tapButton(level->nextButton);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"TapButton.mp3"}));
    const std::vector<std::string> adverts{"ShowFullScreenAd", "requestNewInterstitial"};
    EXPECT_EQ(hostMethods(), GetParam().adverts ? adverts : std::vector<std::string>{});
    wait(0.55 + 1.0);
    EXPECT_EQ(screenName(), GetParam().leadsTo);
}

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
    tap(384, 512);
    EXPECT_EQ(level->began, 1);
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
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
    EXPECT_EQ(level->menuButton->opacity(), 254);
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"ShowFullScreenAd", "requestNewInterstitial"}));
    wait(0.4 + 1.0);
    EXPECT_EQ(screenName(), "MakeupView");
}

TEST_F(LevelFrameTest, BackKeyStopsEveryEffectWhileTheMusicPlaysOn) {
    engine().audio().playMusic("music.mp3", true);
    auto* level = startProbe<Chat>();
    playSound("TapItem.mp3");
    back();
    ASSERT_FALSE(soundEvents().empty());
    EXPECT_EQ(soundEvents().back().kind, gametest::SoundEvent::StopAll);
    EXPECT_EQ(engine().audio().currentMusic(), "music.mp3");
    EXPECT_EQ(engine().audio().musicVolume(), 1.0f);
    EXPECT_TRUE(engine().director().isInTransition());
    // The level has stopped: its listeners are gone with it and nothing reaches it.
    EXPECT_EQ(level->touchListener, nullptr);
    EXPECT_EQ(level->backKeyListener, nullptr);
    back();
    tapButton(level->menuButton);
    EXPECT_EQ(effectCount("TapButton.mp3"), 0u);
    wait(1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
    EXPECT_EQ(whichLevel, 1);
}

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

    level->HoldKeyBackOFF(0.5f);
    back();
    EXPECT_FALSE(engine().director().isInTransition());
    wait(0.5);
    back();
    EXPECT_TRUE(engine().director().isInTransition());
}

TEST_F(LevelFrameTest, TouchEndsAreLoggedAfterTheLevelsOwnStepWithACounterPerScene) {
    auto* level = startProbe<Chat>();
    tap(100, 512);
    press(200, 512);
    move(250, 100);
    release();
    EXPECT_EQ(level->ended, 2);
    EXPECT_EQ(logCount("pos[0]=Vec2(100.00,512.00);"), 1u);
    EXPECT_EQ(logCount("pos[1]=Vec2(250.00,-3.00);"), 1u);
    EXPECT_EQ(level->logCount, 2);

    startProbe<Chat>();
    tap(100, 512);
    EXPECT_EQ(logCount("pos[0]=Vec2(100.00,512.00);"), 2u);
}

}  // namespace
