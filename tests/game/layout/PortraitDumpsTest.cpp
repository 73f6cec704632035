// The tall canvas' composition does not move: every state of every screen on the walk is
// compared, node by node, with the dump recorded under tests/game/layout/portrait/.
//
// After a deliberate change to a portrait place, record them again and review the diff:
//     ROSELUNE_RECORD_PORTRAIT_DUMPS=1 ./build/asan/tests/test_game --gtest_filter='PortraitDumps*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/SceneDump.h"
#include "tests/game/GameFixture.h"
#include "tests/game/layout/ScreenTour.h"

namespace {

std::string goldenPath(const std::string& screen) {
    return std::string(ROSELUNE_SOURCE_DIR) + "/tests/game/layout/portrait/" + screen + ".jsonl";
}

bool recording() {
    const char* v = std::getenv("ROSELUNE_RECORD_PORTRAIT_DUMPS");
    return v && std::string(v) == "1";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two dumps part, with the state it belongs to.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string wantLine, gotLine, state = "(before any state)";
    for (int line = 1;; ++line) {
        const bool moreWant = static_cast<bool>(std::getline(a, wantLine));
        const bool moreGot = static_cast<bool>(std::getline(b, gotLine));
        if (!moreWant && !moreGot) return "";
        if (moreWant && wantLine.rfind("# ", 0) == 0) state = wantLine;
        if (!moreWant || !moreGot || wantLine != gotLine)
            return "line " + std::to_string(line) + ", in " + state +
                   "\n  recorded: " + (moreWant ? wantLine : "(end)") +
                   "\n  now:      " + (moreGot ? gotLine : "(end)");
    }
}

class PortraitDumps : public GameFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(PortraitDumps, EveryStateMatchesTheRecordedDump) {
    const std::string screen = GetParam();
    std::string now;
    int states = 0;
    tour::walk(*this, screen, [&](const tour::State& s) {
        ++states;
        now += "# " + s.name + "\n" + petal::dumpToJsonLines(s.nodes);
    });
    ASSERT_GT(states, 0);
    if (recording()) {
        std::ofstream(goldenPath(screen), std::ios::binary) << now;
        GTEST_SKIP() << "recorded " << goldenPath(screen);
    }
    const std::string recorded = readFile(goldenPath(screen));
    ASSERT_FALSE(recorded.empty()) << "no recorded dump at " << goldenPath(screen);
    EXPECT_EQ(firstDifference(recorded, now), "") << screen << " no longer matches its portrait dump";
}

INSTANTIATE_TEST_SUITE_P(Screens, PortraitDumps, ::testing::ValuesIn(tour::screens()),
                         [](const auto& c) { return c.param; });

}  // namespace
