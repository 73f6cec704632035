// The chat played from launch by its headless input script, to the spa.
#include "tests/game/ScriptRun.h"

namespace {

TEST(ChatScriptRunTest, TapsThroughTheWholeConversationToTheSpa) {
    ScriptRun run;
    playScript("chat_full.txt", run);
    ASSERT_EQ(run.status, 0);

    const std::vector<std::string> chat = run.after("\"class\":\"ChatView\"");
    ASSERT_FALSE(chat.empty()) << "the chat level never started";
    const std::vector<std::string> spa = run.after("\"class\":\"SpaView\"");
    ASSERT_FALSE(spa.empty()) << "the chat never led on to the spa";
    const std::vector<std::string> level(chat.begin(), chat.end() - long(spa.size()));
    // 52 arrow taps and the next button; one completion burst.
    EXPECT_EQ(ScriptRun::count(level, "\"TapButton.mp3\""), 53u);
    EXPECT_EQ(ScriptRun::count(level, "\"Sparkle1.mp3\""), 1u);
    EXPECT_EQ(ScriptRun::count(level, "\"ShowFullScreenAd\""), 1u);
    EXPECT_EQ(ScriptRun::count(level, "\"requestNewInterstitial\""), 1u);

    const std::string done = run.dump("chat-done.jsonl");
    EXPECT_NE(done.find("\"ChatView\""), std::string::npos);
    EXPECT_NE(run.dump("spa.jsonl").find("\"SpaView\""), std::string::npos);
}

}  // namespace
