// The input scripts that play the house climb from launch, run as `roselune --headless` runs them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessRunner.h"
#include "game/app/GameApp.h"
#include "tests/game/GameFixture.h"
#include "tests/support/TempDir.h"

namespace {

struct ScriptRun {
    int status = -1;
    std::vector<std::string> journal;  // one JSON entry a line
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : journal) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        const std::string key = "\"event\":\"scene\",\"class\":\"";
        for (const std::string& line : journal) {
            const size_t at = line.find(key);
            if (at == std::string::npos) continue;
            const size_t from = at + key.size();
            out.push_back(line.substr(from, line.find('"', from) - from));
        }
        return out;
    }
};

ScriptRun runScript(const std::string& name, uint64_t seed) {
    testsupport::TempDir dir;
    petal::HeadlessArgs args;
    args.seed = seed;
    args.dataDir = dir.path();
    args.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
    args.scriptFile = std::string(ROSELUNE_SOURCE_DIR) + "/tests/game/scripts/" + name;
    args.journalFile = dir.file("journal.jsonl");
    ScriptRun run;
    run.status = petal::runHeadless(args, [] { return std::unique_ptr<petal::Application>(std::make_unique<GameApp>()); });
    std::istringstream lines(dir.read("journal.jsonl"));
    for (std::string line; std::getline(lines, line);) run.journal.push_back(line);
    return run;
}

}  // namespace

// The fixture only for its fresh game globals; each run makes its own engine.
class HouseClimbScriptTest : public GameFixture {};

TEST_F(HouseClimbScriptTest, WinScriptReachesTheChatLevelWhateverTheSeed) {
    for (uint64_t seed : {1u, 0x5eedu, 987654321u}) {
        SCOPED_TRACE(seed);
        const ScriptRun run = runScript("houseclimb_win.txt", seed);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen", "HouseClaim",
                                                          "ChatView"}));
        EXPECT_EQ(run.count("\"file\":\"CompletionPopup.mp3\""), 1u);
        EXPECT_EQ(run.count("\"file\":\"Sparkle1.mp3\""), 1u);
        EXPECT_EQ(run.count("\"call\":\"ShowFullScreenAd\""), 1u);  // the level select's start only
    }
}

TEST_F(HouseClimbScriptTest, GameOverScriptIsCaughtAndReplaysAFreshHouseClimb) {
    for (uint64_t seed : {1u, 0x5eedu}) {
        SCOPED_TRACE(seed);
        const ScriptRun run = runScript("houseclimb_gameover.txt", seed);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen", "HouseClaim",
                                                          "HouseClaim"}));
        EXPECT_EQ(run.count("\"file\":\"CompletionPopup.mp3\""), 0u);
        // Once when the level select starts the level, once at the replay.
        EXPECT_EQ(run.count("\"call\":\"ShowFullScreenAd\""), 2u);
    }
}
