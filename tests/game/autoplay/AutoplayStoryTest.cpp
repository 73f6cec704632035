// The story played by the autoplayer, headless, as `roselune --headless --autoplay --seed N`
// runs it: from launch through the menu, the level select and every level in the chain, back
// to the level select after the dinner, for ten seeds (the father comes out at other moments
// each time, the finger lands elsewhere on each button, other dishes are ordered). An onlooker
// watches over the player's shoulder and reads from the levels themselves how far each was
// played: all seventeen spa tools and the celebration, every makeup tool once and the
// celebration, every dress-up tool, the whole dinner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/autoplay/Autoplay.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/autoplay/StoryPlayer.h"
#include "game/levels/character/DressUp.h"
#include "game/levels/character/MakeupView.h"
#include "game/levels/restaurant/RestorentView.h"
#include "game/levels/spa/SpaView.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ScriptRun.h"

namespace {

const std::vector<std::string> kLevels = {"HouseClaim", "ChatView", "SpaView",      "MakeupView",
                                          "DressUp",    "cardView", "RestorentView"};

// What the levels themselves held at the player's last look at each.
struct LevelsSeen {
    bool spaToolsDone = false, spaCelebrated = false, spaNextShown = false;
    std::array<int, MakeupView::kToolCount> makeupItems{};  // makeupMaintain slots 0..7 as the makeup ends
    bool makeupToolsUsed = false, makeupDone = false, makeupNextShown = false;
    int makeupTouchesInLock = 0;
    bool dressUpToolsDone = false;
    int dinnerSteps = 0, dinnerPicks = 0;
    std::vector<std::string> plates;  // the plates' dishes the first time both showed
};

// The level layer of the screen looked at, if it is an L.
template <class L>
const L* levelShown(const petal::Sight& sight) {
    for (const petal::SeenNode& n : sight.nodes())
        if (n.depth() == 1) return dynamic_cast<const L*>(n.node());
    return nullptr;
}

void note(const petal::Sight& sight, LevelsSeen& seen) {
    if (const auto* spa = levelShown<SpaView>(sight)) {
        seen.spaToolsDone = std::all_of(spa->toolDone.begin(), spa->toolDone.begin() + SpaView::kTools,
                                        [](bool b) { return b; });
        seen.spaCelebrated = spa->toolDone[19];
        seen.spaNextShown = spa->nextButton->scale() > 0.f;
    } else if (const auto* makeup = levelShown<MakeupView>(sight)) {
        std::copy_n(makeupMaintain, MakeupView::kToolCount, seen.makeupItems.begin());
        seen.makeupToolsUsed =
            std::all_of(makeup->toolUsed.begin(), makeup->toolUsed.end(), [](bool b) { return b; });
        seen.makeupDone = makeup->makeupDone;
        seen.makeupNextShown = makeup->nextButton->scale() > 0.f;
    } else if (const auto* dressUp = levelShown<DressUp>(sight)) {
        seen.dressUpToolsDone =
            std::all_of(dressUp->toolDone.begin(), dressUp->toolDone.end(), [](bool b) { return b; });
    } else if (const auto* dinner = levelShown<RestorentView>(sight)) {
        seen.dinnerSteps = dinner->dialogueIndex;
        seen.dinnerPicks = dinner->pickCount;
        if (seen.plates.empty() && dinner->leftPlate->isVisible() && dinner->rightPlate->isVisible())
            seen.plates = {dinner->leftPlate->textureFile(), dinner->rightPlate->textureFile()};
    }
}

// The player's hands, counting the touches they start.
class CountingHands : public petal::Hands {
public:
    explicit CountingHands(petal::Hands& hands) : hands_(hands) {}
    void press(petal::Vec2 p) override {
        ++touches;
        hands_.press(p);
    }
    void move(petal::Vec2 p) override { hands_.move(p); }
    void release() override { hands_.release(); }
    void back() override { hands_.back(); }
    void tap(petal::Vec2 p) override {
        ++touches;
        hands_.tap(p);
    }
    bool touching() const override { return hands_.touching(); }
    void keepPicture() override { hands_.keepPicture(); }
    petal::Vec2 aim(const petal::SeenNode& node) override { return hands_.aim(node); }

    int touches = 0;

private:
    petal::Hands& hands_;
};

// Passes every glance to note() before the screen's own policy sees it, and counts the touches
// the player starts on the makeup panel while the room runs its lock after a page change.
class OnlookingPolicy : public petal::ScreenPolicy {
public:
    OnlookingPolicy(std::unique_ptr<petal::ScreenPolicy> player, LevelsSeen& seen)
        : player_(std::move(player)), seen_(seen) {}
    void look(const petal::Sight& sight, petal::Hands& hands) override {
        note(sight, seen_);
        CountingHands counting(hands);
        player_->look(sight, counting);
        const petal::SeenNode* room = sight.find("MV_Bg.png");
        if (room && room->busy()) seen_.makeupTouchesInLock += counting.touches;
    }
    std::string waitingFor() const override { return player_->waitingFor(); }
    std::string didWhat() const override { return player_->didWhat(); }

private:
    std::unique_ptr<petal::ScreenPolicy> player_;
    LevelsSeen& seen_;
};

class Onlooker : public petal::Autoplayer {
public:
    explicit Onlooker(LevelsSeen& seen) : player_(makeStoryPlayer()), seen_(seen) {}
    std::unique_ptr<petal::ScreenPolicy> screenStarted(const std::string& screen) override {
        auto policy = player_->screenStarted(screen);
        if (!policy) return nullptr;
        return std::make_unique<OnlookingPolicy>(std::move(policy), seen_);
    }
    bool storyDone() const override { return player_->storyDone(); }
    std::string summary() const override { return player_->summary(); }

private:
    std::unique_ptr<petal::Autoplayer> player_;
    LevelsSeen& seen_;
};

struct StoryRun {
    int status = -1;
    std::vector<std::string> lines;   // what the player printed
    std::vector<std::string> scenes;  // every scene that started, from the journal
    LevelsSeen levels;
};

StoryRun playStory(uint64_t seed, petal::Size window = {768, 1024}) {
    GameFixture::resetGameGlobals();
    StoryRun story;
    ScriptRun run;
    petal::HeadlessArgs args;
    args.seed = seed;
    args.windowSize = window;
    args.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
    args.dataDir = run.dir.file("data");
    args.journalFile = run.dir.file("journal.jsonl");
    args.autoplayer = [&story] { return std::make_unique<Onlooker>(story.levels); };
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
        if (std::find(kLevels.begin(), kLevels.end(), s) != kLevels.end() &&
            (levels.empty() || levels.back() != s))
            levels.push_back(s);
    EXPECT_EQ(levels, kLevels) << joined(story.scenes);
    // The levels the player can play lead straight on through their next buttons.
    for (const auto& [from, to] : {std::pair{"HouseClaim", "ChatView"},
                                   {"ChatView", "SpaView"},
                                   {"SpaView", "MakeupView"},
                                   {"MakeupView", "DressUp"},
                                   {"DressUp", "cardView"},
                                   {"cardView", "RestorentView"},
                                   {"RestorentView", "LevelScreen"}}) {
        const auto at = std::find(story.scenes.begin(), story.scenes.end(), from);
        const auto last =
            std::find_if(at, story.scenes.end(), [from = from](const std::string& s) { return s != from; });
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
    // What each level's line says the player did there.
    const std::pair<const char*, const char*> kDone[] = {
        {"ChatView", "under 52 messages"}, {"SpaView", "used 17 tools"}, {"MakeupView", "used 8 tools"},
        {"DressUp", "used 5 tools"},       {"cardView", "used 5 tools"}, {"RestorentView", "under 14 lines"},
    };
    for (const std::string& line : story.lines)
        for (const auto& [screen, done] : kDone)
            if (screenOfLine(line) == screen) {
                EXPECT_NE(line.find(done), std::string::npos) << line;
            }

    // The spa: every tool on the six pages taken as done, the celebration and its next button.
    const LevelsSeen& seen = story.levels;
    EXPECT_TRUE(seen.spaToolsDone);
    EXPECT_TRUE(seen.spaCelebrated);
    EXPECT_TRUE(seen.spaNextShown);
    // The makeup: each of the eight items stepped once to its first variant, then the
    // celebration, which brings in the next button.
    EXPECT_TRUE(seen.makeupToolsUsed);
    EXPECT_EQ(seen.makeupItems, (std::array<int, MakeupView::kToolCount>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(seen.makeupDone);
    EXPECT_TRUE(seen.makeupNextShown);
    EXPECT_EQ(seen.makeupTouchesInLock, 0);
    // The dress-up: all five tools.
    EXPECT_TRUE(seen.dressUpToolsDone);
    // The dinner: two dishes of the menu card on the plates, and every step to the end.
    ASSERT_EQ(seen.plates.size(), 2u);
    for (const std::string& plate : seen.plates) EXPECT_EQ(plate.rfind("RV_food_", 0), 0u) << plate;
    EXPECT_NE(seen.plates[0], seen.plates[1]);
    EXPECT_EQ(seen.dinnerPicks, 2);
    EXPECT_EQ(seen.dinnerSteps, 16);
}

// On the wide canvas every button and tool the story needs lies within reach too.
TEST(AutoplayLandscapeStory, PlaysTheWholeStoryOnTheWideCanvas) {
    const StoryRun story = playStory(5, {1024, 768});
    ASSERT_EQ(story.status, 0) << joined(story.lines);
    EXPECT_EQ(story.scenes.back(), "LevelScreen");
    for (const std::string& level : kLevels)
        EXPECT_NE(std::find(story.scenes.begin(), story.scenes.end(), level), story.scenes.end()) << level;
}

INSTANTIATE_TEST_SUITE_P(TenSeeds, AutoplayStoryTest,
                         ::testing::Values(1u, 2u, 3u, 7u, 42u, 99u, 1234u, 2024u, 31337u, 0x5eedu));

}  // namespace
