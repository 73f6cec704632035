// The command line, the window's fit to the screen, and `--headless` runs with real pixels.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Launcher.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/platform/desktop/DesktopLoop.h"
#include "engine/scene/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

namespace petal {
namespace {

int parse(std::vector<const char*> args, LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "roselune");
    return parseCommandLine(int(args.size()), args.data(), out, error);
}

TEST(CommandLine, ReadsEveryOption) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--seed", "42", "--data-dir", "/tmp/d", "--assets=/tmp/a", "--script", "s.txt",
                       "--journal", "j.jsonl", "--seconds", "2.5", "--landscape", "--window", "640x480", "--fullscreen"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetDir, "/tmp/a");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.journalFile, "j.jsonl");
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_TRUE(o.landscape);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.windowWidth, 640);
    EXPECT_EQ(o.windowHeight, 480);
    EXPECT_EQ(o.canvas(), Size(1024, 768));
    EXPECT_EQ(LaunchOptions{}.canvas(), Size(768, 1024));  // portrait unless asked

    LaunchOptions play;
    ASSERT_TRUE(parse({"--autoplay-shots", "/tmp/shots"}, play, error)) << error;
    EXPECT_TRUE(play.autoplay) << "pictures of the autoplay imply the autoplay";
    EXPECT_EQ(play.autoplayShots, "/tmp/shots");
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},         {"--seed"},          {"--seed", "-3"},     {"--seed", "12x"},
        {"--seconds", "-1"}, {"--seconds", "soon"}, {"--window", "640"}, {"--window", "0x480"},
        {"--window", "axb"}, {"--headless=yes"},  {"--script", ""},     {"extra"},
        {"--autoplay=1"},    {"--autoplay-shots"}, {"--autoplay", "--script", "s.txt"},
    };
    for (const auto& args : bad) {
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(DesktopWindow, FitsTheCanvasToTheScreenKeepingItsShape) {
    EXPECT_EQ(fitWindowToScreen({768, 1024}, {2560, 1600}), Size(768, 1024));  // fits as it is
    const Size small = fitWindowToScreen({768, 1024}, {1920, 1040});
    EXPECT_LE(small.height, 1040 * 0.92f + 1);
    EXPECT_NEAR(small.width / small.height, 0.75f, 0.01f);
    const Size wide = fitWindowToScreen({1024, 768}, {800, 600});
    EXPECT_LE(wide.width, 800);
    EXPECT_NEAR(wide.width / wide.height, 4.f / 3.f, 0.01f);
}

// A one-sprite application for the launcher tests.
class PictureApp : public Application {
public:
    bool launch() override {
        Director& d = engine().director();
        d.setDesignResolution(Size(768, 1024), ResolutionPolicy::ExactFit);
        auto scene = Scene::create();
        Sprite* s = scene->addChild(Sprite::create("red.png"));
        s->setAnchorPoint({0, 0});  // the canvas's lower-left quarter
        d.runWithScene(std::move(scene));
        return true;
    }
};

TEST(Launcher, HelpAndVersionAnswerAndExit) {
    const AppInfo info{"Roselune", "1.2.3", "/nowhere"};
    const char* help[] = {"roselune", "--help"};
    const char* version[] = {"roselune", "--version"};
    const char* wrong[] = {"roselune", "--nonsense"};
    int made = 0;
    auto factory = [&made] {
        ++made;
        return std::unique_ptr<Application>(std::make_unique<PictureApp>());
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(runMain(2, const_cast<char**>(help), info, factory), 0);
    EXPECT_EQ(runMain(2, const_cast<char**>(version), info, factory), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("--headless"), std::string::npos);
    EXPECT_NE(out.find("Roselune 1.2.3"), std::string::npos);
    EXPECT_EQ(runMain(2, const_cast<char**>(wrong), info, factory), 2);
    EXPECT_EQ(made, 0);  // none of these starts the game
}

TEST(Launcher, HeadlessShotWritesTheFrameWithRealPixels) {
    testsupport::TempDir dir;
    ASSERT_TRUE(encodePng(desktoptest::makeImage(384, 512, [](int, int) { return Color4B{255, 0, 0, 255}; }),
                          dir.file("red.png")));
    dir.write("script.txt", "wait 0.1\ntap 100 100\nshot " + dir.file("shot.png") + "\n");
    const AppInfo info{"Roselune", "1.0", dir.path()};
    const std::string script = dir.file("script.txt"), journal = dir.file("journal.jsonl");
    std::vector<const char*> argv = {"roselune", "--headless", "--script", script.c_str(), "--journal",
                                     journal.c_str(), "--window", "384x512"};
    auto factory = [] { return std::unique_ptr<Application>(std::make_unique<PictureApp>()); };
    ASSERT_EQ(runMain(int(argv.size()), const_cast<char**>(argv.data()), info, factory), 0);
    const Image shot = decodePng(dir.file("shot.png"));
    ASSERT_EQ(shot.width, 384);  // the window, with the canvas stretched onto it
    ASSERT_EQ(shot.height, 512);
    using desktoptest::pixel;
    EXPECT_TRUE(desktoptest::near(pixel(shot, 10, 500), {255, 0, 0, 255})) << desktoptest::str(pixel(shot, 10, 500));
    EXPECT_TRUE(desktoptest::near(pixel(shot, 200, 500), {0, 0, 0, 255}));
    EXPECT_TRUE(desktoptest::near(pixel(shot, 10, 200), {0, 0, 0, 255}));
    EXPECT_NE(dir.read("journal.jsonl").find("\"touch\""), std::string::npos);
}

}  // namespace
}  // namespace petal
