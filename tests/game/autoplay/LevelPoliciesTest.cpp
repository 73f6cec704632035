// The spa's, the makeup's and the dinner's players on a level they find half played: the spa
// panel on its last page or its third page half used, the makeup panel already turned to its
// last page, and the menu card with a pair of dishes part or wholly made. Each player works from
// what it sees to the level's end and taps next.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/autoplay/AutoplayDriver.h"
#include "game/app/Globals.h"
#include "game/autoplay/Policies.h"
#include "game/levels/character/MakeupView.h"
#include "tests/game/character/CharacterLevelFixture.h"
#include "tests/game/restaurant/RestaurantFixture.h"
#include "tests/game/spa/SpaFixture.h"

namespace {

// Plays one level with its policy; done once the screen after it has started.
class OneLevel : public petal::Autoplayer {
public:
    OneLevel(std::string level, std::string after,
             std::function<std::unique_ptr<petal::ScreenPolicy>()> policy)
        : level_(std::move(level)), after_(std::move(after)), policy_(std::move(policy)) {}
    std::unique_ptr<petal::ScreenPolicy> screenStarted(const std::string& screen) override {
        screens.push_back(screen);
        if (screen == after_) done_ = true;
        return screen == level_ ? policy_() : nullptr;
    }
    bool storyDone() const override { return done_; }
    std::vector<std::string> screens;

private:
    std::string level_, after_;
    std::function<std::unique_ptr<petal::ScreenPolicy>()> policy_;
    bool done_ = false;
};

struct Played {
    int status = -1;
    std::vector<std::string> screens;
    std::string line;  // the level's line
    std::string all;   // every line, for messages
};

// Lets the player play the running level frame by frame until the next screen starts.
Played letPlay(GameFixture& game, const std::string& level, const std::string& after,
               std::function<std::unique_ptr<petal::ScreenPolicy>()> policy) {
    auto player = std::make_unique<OneLevel>(level, after, std::move(policy));
    OneLevel* seen = player.get();
    std::vector<std::string> lines;
    petal::AutoplayOptions options;
    options.screenLimit = 200;
    options.print = [&lines](const std::string& l) { lines.push_back(l); };
    petal::AutoplayDriver driver(game.engine(), std::move(player), options);
    while (!driver.finished()) {
        driver.beforeFrame();
        if (!driver.finished()) game.frames(1);
        driver.afterFrame();
    }
    Played played{driver.status(), seen->screens, "", ""};
    for (const std::string& l : lines) {
        if (played.line.empty() && l.find(level) != std::string::npos) played.line = l;
        played.all += l + "\n";
    }
    return played;
}

class SpaPolicyTest;
// How the spa is left before the player looks at it.
struct SpaStart {
    const char* name;
    void (*before)(SpaPolicyTest&);
    const char* pages;  // how often the player turns the panel's page
};

class SpaPolicyTest : public SpaFixture, public ::testing::WithParamInterface<SpaStart> {
public:
    // The fixture's helpers, for the setups.
    using SpaFixture::pickUp;
    using SpaFixture::placeOnEye;
    using SpaFixture::spa;
    using SpaFixture::turnTo;
    using SpaFixture::wait;
    void removeSomePimples(int count) {
        pickUp(6);
        for (int i = 0; i < count; ++i) {
            dragCursorTo(spa::kPimpleAt[i] - kPimpleTipFromCentre);
            wait(0.65);
        }
        release();
        wait(0.55);
    }
};

TEST_P(SpaPolicyTest, SpaFoundPartlyPlayedIsPlayedToItsEndOverEveryPage) {
    startSpa();
    GetParam().before(*this);
    const Played played = letPlay(*this, "SpaView", "MakeupView", autoplay::makeSpaPolicy);
    EXPECT_EQ(played.status, 0) << played.all;
    EXPECT_EQ(played.screens, (std::vector<std::string>{"SpaView", "MakeupView"}));
    EXPECT_NE(played.line.find("used 17 tools"), std::string::npos) << played.line;
    EXPECT_NE(played.line.find(std::string("paged the panel ") + GetParam().pages +
                               ", saw the celebration, tapped next"),
              std::string::npos)
        << played.line;
}

INSTANTIATE_TEST_SUITE_P(Starts, SpaPolicyTest,
                         // From the last page back to the first.
                         ::testing::Values(SpaStart{"OnItsLastPage",
                                                    [](SpaPolicyTest& level) { level.turnTo(6); }, "5 times"},
                                           // Some pimples gone and a pad on one eye: the player uses the
                                           // rest, the pads once more when they come back, and pages on to
                                           // the last page and then back to the first.
                                           SpaStart{"ThirdPageHalfUsed",
                                                    [](SpaPolicyTest& level) {
                                                        level.turnTo(3);
                                                        level.removeSomePimples(3);
                                                        level.placeOnEye(8, level.spa()->facePads[0]);
                                                    },
                                                    "8 times"}),
                         [](const auto& start) { return std::string(start.param.name); });

class MakeupPolicyTest : public CharacterLevelFixture {};

TEST_F(MakeupPolicyTest, PanelFoundOnItsLastPageIsWorkedBackToTheFirst) {
    auto* makeup = startListening<MakeupView>();
    for (int page = 1; page < MakeupView::kPageCount; ++page) {
        tapOn(makeup->panelNextArrow);
        wait(1.0);  // the lock after the page change
    }
    ASSERT_EQ(makeup->panelPage, MakeupView::kPageCount);

    const Played played = letPlay(*this, "MakeupView", "DressUp", autoplay::makeMakeupPolicy);
    EXPECT_EQ(played.status, 0) << played.all;
    EXPECT_EQ(played.screens, (std::vector<std::string>{"MakeupView", "DressUp"}));
    EXPECT_NE(
        played.line.find("used 8 tools once each, paged the panel 3 times, saw the celebration, tapped next"),
        std::string::npos)
        << played.line;
    std::array<int, MakeupView::kToolCount> items{};
    std::copy_n(makeupMaintain, items.size(), items.begin());
    EXPECT_EQ(items, (std::array<int, MakeupView::kToolCount>{1, 1, 1, 1, 1, 1, 1, 1}));
}

// Dishes picked before the player looks, the first dish of the pair it then confirms, and how
// many picks it makes itself.
struct OrderCase {
    std::vector<int> pickedBefore;
    int leftPlate;
    int playerPicks;
};

class RestaurantPolicyTest : public RestaurantFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RestaurantPolicyTest, MenuCardFoundWithAPairPartOrWhollyMadeIsConfirmedOnceItBeckons) {
    const OrderCase& c = GetParam();
    startRestaurant();
    openMenu();
    for (int dish : c.pickedBefore) {
        tapDish(dish);
        frames(1);
    }
    const Played played = letPlay(*this, "RestorentView", "LevelScreen", autoplay::makeRestaurantPolicy);
    EXPECT_EQ(played.status, 0) << played.all;
    EXPECT_EQ(played.screens, (std::vector<std::string>{"RestorentView", "LevelScreen"}));
    // The lines after the menu card: two at the table, the proposal and five more.
    const std::string picks = c.playerPicks == 1 ? "1 time" : std::to_string(c.playerPicks) + " times";
    EXPECT_NE(played.line.find("tapped continue under 8 lines, picked dishes " + picks + " and confirmed"),
              std::string::npos)
        << played.line;
    EXPECT_NE(played.line.find("(on the plates: " + std::to_string(c.leftPlate) + " "), std::string::npos)
        << played.line;
    EXPECT_NE(played.line.find("saw the proposal, tapped next"), std::string::npos) << played.line;
}

INSTANTIATE_TEST_SUITE_P(Orders, RestaurantPolicyTest,
                         ::testing::Values(OrderCase{{3}, 3, 1},     // half a pair: one pick completes it
                                           OrderCase{{3, 5}, 3, 0},  // a whole pair: confirmed at once
                                           OrderCase{{3, 5, 4}, 4, 1}));  // a new pair begun

}  // namespace
