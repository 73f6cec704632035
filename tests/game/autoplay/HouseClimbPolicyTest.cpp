// The house climb's player on a level it finds already lost: it taps replay on the game-over
// popup, plays the new climb to the win while the father comes and goes, and taps next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/autoplay/AutoplayDriver.h"
#include "game/autoplay/Policies.h"
#include "tests/game/houseclimb/HouseClimbFixture.h"

namespace {

// Plays only the house climb; done once the chat has started.
class ClimbOnly : public petal::Autoplayer {
public:
    std::unique_ptr<petal::ScreenPolicy> screenStarted(const std::string& screen) override {
        screens.push_back(screen);
        if (screen == "ChatView") done_ = true;
        return screen == "HouseClaim" ? autoplay::makeHouseClimbPolicy() : nullptr;
    }
    bool storyDone() const override { return done_; }
    std::vector<std::string> screens;

private:
    bool done_ = false;
};

class HouseClimbPolicyTest : public HouseClimbFixture {};

TEST_F(HouseClimbPolicyTest, ReplaysAfterBeingCaughtThenWinsAndTapsNext) {
    startHouseClimb();
    wait(2.1);
    pressJump();
    waitUntil(fatherEmerges(1) + 0.5);  // held while the father looked out
    release();
    ASSERT_GT(hc->gameOverPopup->scaleX(), 0.f) << "the father should have caught the boy";

    auto player = std::make_unique<ClimbOnly>();
    ClimbOnly* seen = player.get();
    std::vector<std::string> lines;
    petal::AutoplayOptions options;
    options.screenLimit = 200;
    options.print = [&lines](const std::string& line) { lines.push_back(line); };
    petal::AutoplayDriver driver(engine(), std::move(player), options);
    while (!driver.finished()) {
        driver.beforeFrame();
        if (!driver.finished()) frames(1);
        driver.afterFrame();
    }
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_EQ(driver.status(), 0) << all;
    EXPECT_EQ(seen->screens, (std::vector<std::string>{"HouseClaim", "HouseClaim", "ChatView"})) << all;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("was caught and tapped replay"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("won and tapped next"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("caught"), std::string::npos)
        << "the replayed climb is never caught: " << lines[1];
}

}  // namespace
