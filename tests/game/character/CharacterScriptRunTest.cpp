// The makeup and dress-up levels played from launch by their headless input scripts, each on to
// the level after it.
#include "tests/game/GameFixture.h"
#include "tests/game/ScriptRun.h"

namespace {

// makeupMaintain lives as long as the process: each run starts from a fresh one, as a launch does.
class CharacterScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override { GameFixture::resetGameGlobals(); }
};

// Plays the script and checks that the level ran from its scene to the next one with a tap
// sound and a small burst per tool, one celebration and one advert on the way out.
void expectPlayedThrough(ScriptRun& run, const std::string& script, const std::string& level,
                         const std::string& next, size_t tools) {
    playScript(script, run);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> from = run.after("\"class\":\"" + level + "\"");
    const std::vector<std::string> after = run.after("\"class\":\"" + next + "\"");
    ASSERT_FALSE(from.empty()) << level << " never started";
    ASSERT_FALSE(after.empty()) << level << " never led on to " << next;
    const std::vector<std::string> lines(from.begin(), from.end() - long(after.size()));
    EXPECT_EQ(ScriptRun::count(lines, "\"TapItem.mp3\""), tools);
    EXPECT_EQ(ScriptRun::count(lines, "\"Sparkle2.mp3\""), tools);
    EXPECT_EQ(ScriptRun::count(lines, "\"Sparkle1.mp3\""), 1u);
    EXPECT_EQ(ScriptRun::count(lines, "\"ShowFullScreenAd\""), 1u);
}

void expectShows(const std::string& dump, const std::vector<std::string>& images) {
    for (const std::string& image : images) EXPECT_NE(dump.find(image), std::string::npos) << image;
}

TEST_F(CharacterScriptRunTest, TheMakeupLevelIsPlayedThroughToTheDressUpLevel) {
    ScriptRun run;
    expectPlayedThrough(run, "makeup_full.txt", "MakeupView", "DressUp", 8);
    // Every item's first variant is on the face.
    expectShows(run.dump("makeup-done.jsonl"),
                {"MV_UseItem_1_1.png", "MV_UseItem_2_1.png", "MV_UseItem_3_1.png", "MV_UseItem_4_1.png",
                 "MV_UseItem_5_1.png", "MV_UseItem_6_1.png", "MV_UseItem_7_1.png", "Girl_Lips.png"});
    // The eyes lean a hundredth of the way from their home (388, 578) towards the finger at layer
    // point (600, 747).
    expectShows(run.dump("makeup-eyes.jsonl"),
                {"\"MV_UseItem_4_1.png\",\"text\":null,\"x\":390.12,\"y\":579.69"});
    // The dress-up girl wears the hair and headpiece chosen.
    expectShows(run.dump("dressup.jsonl"), {"\"DressUp\"", "MV_UseItem_1_1.png", "MV_UseItem_2_1.png"});
}

TEST_F(CharacterScriptRunTest, TheDressUpLevelIsPlayedThroughToTheCardMaker) {
    ScriptRun run;
    expectPlayedThrough(run, "dressup_full.txt", "DressUp", "cardView", 5);
    // Hair 0 and headpiece 0 re-shown, dress 1, necklace 2, shoes 4 from the one outfit counter.
    expectShows(run.dump("dressup-done.jsonl"),
                {"MV_UseItem_1_0.png", "MV_UseItem_2_0.png", "DV_Dress_1_1.png", "DV_nackles_1_2.png",
                 "DV_Shoes_1_4.png", "DV_Shoes_2_4.png"});
    expectShows(run.dump("card.jsonl"), {"\"cardView\""});
}

}  // namespace
