// The spa played from launch by its headless input script, with every one of its 17 tools, on
// to the makeup level; the shower's random spray must not matter, so several seeds play it.
#include <sstream>

#include "tests/game/ScriptRun.h"

namespace {

class SpaScriptRunTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SpaScriptRunTest, UsesEveryToolAndGoesOnToTheMakeupLevel) {
    ScriptRun run;
    ScriptOptions options;
    options.seed = GetParam();
    playScript("spa_full.txt", run, options);
    ASSERT_EQ(run.status, 0);

    const std::vector<std::string> spa = run.after("\"class\":\"SpaView\"");
    ASSERT_FALSE(spa.empty()) << "the spa never started";
    const std::vector<std::string> makeup = run.after("\"class\":\"MakeupView\"");
    ASSERT_FALSE(makeup.empty()) << "the spa never led on to the makeup level";
    const std::vector<std::string> level(spa.begin(), spa.end() - long(makeup.size()));
    // Each tool's own sounds: 17 pick-ups, the loops, every pimple, hair, pad and slice.
    const std::pair<const char*, size_t> heard[] = {
        {"\"TapItem.mp3\"", 17},
        {"\"shower.mp3\"", 3},
        {"\"steam machine.mp3\"", 1},
        {"\"PimpleRemove.mp3\"", 7},
        {"\"plucker hair pick.mp3\"", 20},
        {"\"EyeBlackRemover.mp3\"", 2},
        {"\"CucumberPut.mp3\"", 2},
        // Small bursts: three hands, three showers, three towels, remover, plucker, the pads,
        // the slices, steamer and glow; then the one celebration.
        {"\"Sparkle2.mp3\"", 15},
        {"\"Sparkle1.mp3\"", 1},
        {"\"ShowFullScreenAd\"", 1},
    };
    for (auto [sound, times] : heard) EXPECT_EQ(ScriptRun::count(level, sound), times) << sound;

    // The finished face: no dust, dots, dark circles, hairs or pimples left at full opacity,
    // and the next button pulsing.
    std::istringstream done(run.dump("spa-done.jsonl"));
    size_t blemishes = 0, left = 0;
    bool nextPulses = false;
    for (std::string line; std::getline(done, line);) {
        for (const char* dirt : {"Girl_Dust.png", "Girl_Dot_Face.png", "Girl_Eye_Dark_Part.png",
                                 "Girl_EyeBrow_Hair.png", "Spa_Pimple.png"}) {
            if (line.find(std::string("\"texture\":\"") + dirt + "\"") == std::string::npos) continue;
            ++blemishes;
            left += line.find("\"opacity\":255,") != std::string::npos;
        }
        if (line.find("\"setting_next.png\"") != std::string::npos)
            nextPulses = line.find("\"actions\":1") != std::string::npos;
    }
    EXPECT_EQ(blemishes, 31u);
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(nextPulses);
    EXPECT_NE(run.dump("makeup.jsonl").find("\"MakeupView\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpaScriptRunTest, ::testing::Values(0x5eedu, 1u, 2u, 77u, 4242u));

}  // namespace
