// The navigation script played by the headless runner, as `roselune --headless --script` would:
// splash, menu, level select, a level frame and back, with a dump of each screen, then quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Texture.h"
#include "game/app/GameApp.h"
#include "tests/support/TempDir.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NavigationScriptTest, WalksTheScreensAndDumpsEachOne) {
    testsupport::TempDir temp;
    const std::filesystem::path dir = temp.path();
    // The checked-in script with its dumps sent into the temporary directory.
    const std::string source =
        readAll(std::string(ROSELUNE_SOURCE_DIR) + "/tests/game/scripts/navigation.txt");
    const std::string script = std::regex_replace(source, std::regex("^dump (.*)$", std::regex::multiline),
                                                  "dump " + dir.string() + "/$1");
    // Then out through the exit popup's yes button: the run ends there with status 0, and
    // nothing after it is played.
    int panelWidth = 0, panelHeight = 0;
    ASSERT_TRUE(petal::readPngSize(std::string(ROSELUNE_TEST_ASSET_DIR) + "/Exit_Popup.png", panelWidth,
                                   panelHeight));
    const float yesX = 384 - panelWidth / 2.f + 321, yesY = 512 - panelHeight / 2.f + 53;
    std::ostringstream quit;
    quit << "wait 2.1\nback\nwait 0.2\ntap " << yesX << ' ' << 512 + (yesY - 512) * 0.8f
         << "\nwait 1.0\ndump " << (dir / "after-quit.jsonl").string() << '\n';
    const std::string scriptFile = (dir / "navigation.txt").string();
    std::ofstream(scriptFile) << script << quit.str();

    petal::HeadlessArgs args;
    args.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
    args.dataDir = (dir / "data").string();
    args.scriptFile = scriptFile;
    ASSERT_EQ(petal::runHeadless(args, [] { return std::make_unique<GameApp>(); }), 0);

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
        const std::string dump = readAll((dir / s.dump).string());
        EXPECT_NE(dump.find(std::string("\"") + s.screen + "\""), std::string::npos);
        EXPECT_NE(dump.find(s.shows), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "after-quit.jsonl"));
}

}  // namespace
