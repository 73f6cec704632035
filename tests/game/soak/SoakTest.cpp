// Five minutes of game time of random play for each of five seeds (see Soak.h for what it
// watches); tests/soak holds the long one.
#include "tests/game/soak/Soak.h"

class SoakTest : public Soak, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SoakTest, RandomTouchesKeepTheGameSound) {
    soak(GetParam());
    // The soak must really travel: through the menu and the level select into the levels.
    std::set<std::string> levelsSeen;
    std::ostringstream route;
    for (const auto& [change, count] : transitions_) {
        route << ' ' << change << " x" << count << ';';
        const std::string to = change.substr(change.find("-> ") + 3);
        if (levelNumberOf(to) != 0) levelsSeen.insert(to);
    }
    route << " next shown in:";
    for (const std::string& level : nextShownIn_) route << ' ' << level;
    route << "; steps with the exit popup open: " << stepsWithPopup_;
    std::printf("soak seed %u, %d steps, %d touches heard:%s\n", GetParam(), step_, touchesHeard_,
                route.str().c_str());
    EXPECT_GE(levelsSeen.size(), 2u) << "the soak hardly left the level select";
    EXPECT_GT(touchesHeard_, 100) << "hardly a touch reached the game";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1u, 2024u, 77777u, 31337u, 4242u));
