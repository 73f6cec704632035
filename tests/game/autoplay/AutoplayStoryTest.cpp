// The story played by the autoplayer, headless, as `roselune --headless --autoplay --seed N`
// runs it: from launch through the menu, the level select and every level in the chain, back
// to the level select after the dinner, for ten seeds (the father comes out at other moments
// each time, and the finger lands elsewhere on each button).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessRunner.h"
#include "game/app/GameApp.h"
#include "game/autoplay/StoryPlayer.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ScriptRun.h"

namespace {

const std::vector<std::string> kLevels = {"HouseClaim", "ChatView", "SpaView",      "MakeupView",
                                          "DressUp",    "cardView", "RestorentView"};

struct StoryRun {
    int status = -1;
    std::vector<std::string> lines;   // what the player printed
    std::vector<std::string> scenes;  // every scene that started, from the journal
};

StoryRun playStory(uint64_t seed) {
    GameFixture::resetGameGlobals();
    StoryRun story;
    ScriptRun run;
    petal::HeadlessArgs args;
    args.seed = seed;
    args.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
    args.dataDir = run.dir.file("data");
    args.journalFile = run.dir.file("journal.jsonl");
    args.autoplayer = makeStoryPlayer;
    args.autoplayPrint = [&story](const std::string& line) { story.lines.push_back(line); };
    story.status = petal::runHeadless(args, [] { return std::make_unique<GameApp>(); });
    std::istringstream lines(run.dir.read("journal.jsonl"));
    for (std::string line; std::getline(lines, line);) run.journal.push_back(line);
    story.scenes = run.scenes();
    GameFixture::resetGameGlobals();
    return story;
}

// The screen named in a player's line ("autoplay  6.58 s  HouseClaim  52.0 s  ...").
std::string screenOfLine(const std::string& line) {
    std::istringstream words(line);
    std::string autoplayWord, time, unit, screen;
    words >> autoplayWord >> time >> unit >> screen;
    return autoplayWord == "autoplay" && unit == "s" ? screen : "";
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + "\n";
    return s;
}

class AutoplayStoryTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(AutoplayStoryTest, PlaysTheWholeStoryByTouchesAlone) {
    const StoryRun story = playStory(GetParam());
    ASSERT_EQ(story.status, 0) << joined(story.lines);

    // Launch to the level select, then the seven levels in the chain's order (the house climb
    // again after a replay), and the level select once more at the end.
    ASSERT_GE(story.scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(story.scenes.begin(), story.scenes.begin() + 3),
              (std::vector<std::string>{"SplashScreen", "MainScreen", "LevelScreen"}));
    EXPECT_EQ(story.scenes.back(), "LevelScreen");
    std::vector<std::string> levels;
    for (const std::string& s : story.scenes)
        if (std::find(kLevels.begin(), kLevels.end(), s) != kLevels.end() && (levels.empty() || levels.back() != s))
            levels.push_back(s);
    EXPECT_EQ(levels, kLevels) << joined(story.scenes);
    // The levels the player can play lead straight on through their next buttons.
    for (const auto& [from, to] : {std::pair{"HouseClaim", "ChatView"}, {"ChatView", "SpaView"},
                                   {"cardView", "RestorentView"}}) {
        const auto at = std::find(story.scenes.begin(), story.scenes.end(), from);
        const auto last = std::find_if(at, story.scenes.end(), [&](const std::string& s) { return s != from; });
        ASSERT_NE(last, story.scenes.end()) << from;
        EXPECT_EQ(*last, to) << from << " did not lead on to " << to;
    }

    // One line per screen, in the order they came, then the story's summary.
    std::vector<std::string> screensInLines;
    for (const std::string& line : story.lines)
        if (const std::string s = screenOfLine(line); !s.empty()) screensInLines.push_back(s);
    EXPECT_EQ(screensInLines, story.scenes);
    ASSERT_FALSE(story.lines.empty());
    EXPECT_NE(story.lines.back().find("the story is done"), std::string::npos) << story.lines.back();
    for (const std::string& line : story.lines) {
        if (screenOfLine(line) == "ChatView") EXPECT_NE(line.find("under 52 messages"), std::string::npos) << line;
        if (screenOfLine(line) == "cardView") EXPECT_NE(line.find("used 5 tools"), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, AutoplayStoryTest,
                         ::testing::Values(1u, 2u, 3u, 7u, 42u, 99u, 1234u, 2024u, 31337u, 0x5eedu));

}  // namespace
