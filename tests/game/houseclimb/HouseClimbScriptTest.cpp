// The input scripts that play the house climb from launch, run as `roselune --headless` runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/GameFixture.h"
#include "tests/game/ScriptRun.h"

// The fixture only for its fresh game globals; each run makes its own engine.
class HouseClimbScriptTest : public GameFixture {};

TEST_F(HouseClimbScriptTest, WinScriptReachesTheChatLevelWhateverTheSeed) {
    for (uint64_t seed : {1u, 0x5eedu, 987654321u}) {
        SCOPED_TRACE(seed);
        ScriptRun run;
        playScript("houseclimb_win.txt", run, {.seed = seed, .extraLines = {}});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                                          "HouseClaim", "ChatView"}));
        EXPECT_EQ(run.count("\"file\":\"CompletionPopup.mp3\""), 1u);
        EXPECT_EQ(run.count("\"file\":\"Sparkle1.mp3\""), 1u);
        EXPECT_EQ(run.count("\"call\":\"ShowFullScreenAd\""), 1u);  // the level select's start only
    }
}

TEST_F(HouseClimbScriptTest, GameOverScriptIsCaughtAndReplaysAFreshHouseClimb) {
    for (uint64_t seed : {1u, 0x5eedu}) {
        SCOPED_TRACE(seed);
        ScriptRun run;
        playScript("houseclimb_gameover.txt", run, {.seed = seed, .extraLines = {}});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen",
                                                          "HouseClaim", "HouseClaim"}));
        EXPECT_EQ(run.count("\"file\":\"CompletionPopup.mp3\""), 0u);
        // Once when the level select starts the level, once at the replay.
        EXPECT_EQ(run.count("\"call\":\"ShowFullScreenAd\""), 2u);
    }
}
