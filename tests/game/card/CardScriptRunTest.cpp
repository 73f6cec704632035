// The card maker played from launch by its headless input script, to the restaurant.
#include "tests/game/ScriptRun.h"

namespace {

// Plays the script once, cuts the log down to the card maker's stretch, and checks that stretch's
// sounds and advert before reading the dumps of the finished card and of the restaurant.
TEST(CardScriptRunTest, ComposesTheCardAndGoesOnToTheRestaurant) {
    ScriptRun run;
    playScript("card_full.txt", run);
    ASSERT_EQ(run.status, 0);

    const std::vector<std::string> card = run.after("\"class\":\"cardView\"");
    ASSERT_FALSE(card.empty()) << "the card maker never started";
    const std::vector<std::string> restaurant = run.after("\"class\":\"RestorentView\"");
    ASSERT_FALSE(restaurant.empty()) << "the card maker never led on to the restaurant";
    // Both lists run from their marker to the end of the log, so dropping the restaurant's length
    // from the card's tail leaves the lines between the two scenes. Sounds the restaurant plays
    // are then not counted.
    const std::vector<std::string> level(card.begin(), card.end() - long(restaurant.size()));
    EXPECT_EQ(ScriptRun::count(level, "\"TapItem.mp3\""), 5u);
    EXPECT_EQ(ScriptRun::count(level, "\"Sparkle2.mp3\""), 5u);
    EXPECT_EQ(ScriptRun::count(level, "\"Sparkle1.mp3\""), 1u);
    EXPECT_EQ(ScriptRun::count(level, "\"ShowFullScreenAd\""), 1u);

    // The finished card: card 1, frame 2, sticker 3, rose 4, text 1.
    const std::string done = run.dump("card-done.jsonl");
    for (const char* shows :
         {"VC_card_1.png", "VC_fram_2.png", "VC_stiker_3.png", "VC_rose_4.png", "VC_text_1.png"})
        EXPECT_NE(done.find(shows), std::string::npos) << shows;
    EXPECT_NE(run.dump("restaurant.jsonl").find("\"RestorentView\""), std::string::npos);
}

}  // namespace
