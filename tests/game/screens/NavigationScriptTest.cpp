// The navigation script played by the headless runner, as `roselune --headless --script` would:
// splash, menu, level select, a level frame and back, with a dump of each screen, then quit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/render/Texture.h"
#include "tests/game/ScriptRun.h"

namespace {

TEST(NavigationScriptTest, WalksTheScreensAndDumpsEachOne) {
    // Then out through the exit popup's yes button: the run ends there with status 0, and
    // nothing after it is played.
    int panelWidth = 0, panelHeight = 0;
    ASSERT_TRUE(petal::readPngSize(std::string(ROSELUNE_TEST_ASSET_DIR) + "/Exit_Popup.png", panelWidth,
                                   panelHeight));
    const float yesX = 384 - panelWidth / 2.f + 321, yesY = 512 - panelHeight / 2.f + 53;
    std::ostringstream quit;
    quit << "wait 2.1\nback\nwait 0.2\ntap " << yesX << ' ' << 512 + (yesY - 512) * 0.8f
         << "\nwait 1.0\ndump after-quit.jsonl\n";
    ScriptRun run;
    playScript("navigation.txt", run, {.extraLines = quit.str()});
    ASSERT_EQ(run.status, 0);

    const struct {
        const char* dump;
        const char* screen;
        const char* shows;
    } screens[] = {{"splash.jsonl", "SplashScreen", "splash-screen.png"},
                   {"menu.jsonl", "MainScreen", "MS_play.png"},
                   {"levels.jsonl", "LevelScreen", "LS_level_1.png"},
                   {"level.jsonl", "SpaView", "setting_Menu.png"},
                   {"levels-again.jsonl", "LevelScreen", "LS_level_3.png"},
                   {"home.jsonl", "MainScreen", "MS_tital.png"}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.dump);
        const std::string dump = run.dump(s.dump);
        EXPECT_NE(dump.find(std::string("\"") + s.screen + "\""), std::string::npos);
        EXPECT_NE(dump.find(s.shows), std::string::npos);
    }
    EXPECT_FALSE(run.hasDump("after-quit.jsonl"));
}

}  // namespace
