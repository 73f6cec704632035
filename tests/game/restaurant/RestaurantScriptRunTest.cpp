// The restaurant played from launch by its headless input script, back to the level select.
#include <sstream>

#include "tests/game/ScriptRun.h"

namespace {

// Whether a line of the dump holds every one of the pieces.
bool dumpHas(const std::string& dump, std::initializer_list<std::string> pieces) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        bool all = true;
        for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

TEST(RestaurantScriptRunTest, TalksChoosesTwoDishesHearsTheProposalAndReturnsToTheLevelSelect) {
    ScriptRun run;
    playScript("restaurant_full.txt", run);
    ASSERT_EQ(run.status, 0);

    const std::vector<std::string> dinner = run.after("\"class\":\"RestorentView\"");
    ASSERT_FALSE(dinner.empty()) << "the restaurant never started";
    const std::vector<std::string> scenes = run.scenes();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], "RestorentView");
    EXPECT_EQ(scenes.back(), "LevelScreen") << "the next button leads back to the level select";

    // Every voice once; 14 continue taps, the confirm and the next button; two dishes; one
    // end burst and one advert shown.
    for (const char* voice :
         {"Welcome Baby.mp3", "You call and I do not come.mp3", "Now tell about you best.mp3",
          "Lets have a look on menu.mp3", "Okay.mp3", "Waiter.mp3", "Ok now tell me.mp3", "Wait.mp3",
          "Will you be my valentine.mp3", "Ohh Yes Yes Yes.mp3", "Love you boo.mp3",
          "And the best husband.mp3", "Love you so much.mp3", "Me too SweetHeart.mp3"})
        EXPECT_EQ(ScriptRun::count(dinner, std::string("\"") + voice + "\""), 1u) << voice;
    EXPECT_EQ(ScriptRun::count(dinner, "\"TapButton.mp3\""), 16u);
    EXPECT_EQ(ScriptRun::count(dinner, "\"TapItem.mp3\""), 2u);
    EXPECT_EQ(ScriptRun::count(dinner, "\"Sparkle1.mp3\""), 1u);
    EXPECT_EQ(ScriptRun::count(dinner, "\"ShowFullScreenAd\""), 1u);

    EXPECT_TRUE(dumpHas(run.dump("restaurant-menu.jsonl"), {"\"RV_FOODPOPPUP.png\"", "\"visible\":true"}));
    // Pizza on the left plate and cake on the right once the food is confirmed.
    const std::string food = run.dump("restaurant-food.jsonl");
    EXPECT_TRUE(dumpHas(food, {"\"RV_food_1.png\"", "\"x\":294", "\"visible\":true"})) << food;
    EXPECT_TRUE(dumpHas(food, {"\"RV_food_6.png\"", "\"x\":510", "\"visible\":true"}));
    EXPECT_FALSE(dumpHas(food, {"\"RV_FOODPOPPUP.png\"", "\"visible\":true"}));
    // The end: the boy kneels, the table is gone, the next button pulses.
    const std::string done = run.dump("restaurant-done.jsonl");
    EXPECT_TRUE(dumpHas(done, {"\"RV_back_boy2.png\"", "\"x\":450"}));
    EXPECT_TRUE(dumpHas(done, {"\"RV_tabel.png\"", "\"x\":1090"}));
    EXPECT_NE(run.dump("levels.jsonl").find("\"LevelScreen\""), std::string::npos);
}

}  // namespace
