// The command line, the window's fit to the screen, `--headless` runs with real pixels, the
// paths checked at start, screenshot names, and stopping a run by signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/desktop/CommandLine.h"
#include "engine/desktop/DesktopLoop.h"
#include "engine/desktop/Launcher.h"
#include "engine/desktop/WindowSize.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/Sprite.h"
#include "tests/desktop/DesktopFixture.h"

namespace petal {
namespace {

// Puts the program name in front, because the parser expects a full argv whose first entry is not
// an option. The list is taken by value, so the insertion does not touch the caller's table.
int parse(std::vector<const char*> args, LaunchOptions& out, std::string& error) {
    args.insert(args.begin(), "roselune");
    return parseCommandLine(int(args.size()), args.data(), out, error);
}

// Feeds all the options in one call, mixing the two spellings of a value: a separate word, as
// after --data-dir, and joined by an equals sign, as in --assets=/tmp/a.
TEST(CommandLine, ReadsEveryOption) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(parse(
        {"--headless", "--seed", "42", "--data-dir", "/tmp/d", "--assets=/tmp/a", "--script", "s.txt",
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

    // A second, fresh set of options, since --autoplay cannot be combined with the --script given
    // above.
    LaunchOptions play;
    ASSERT_TRUE(parse({"--autoplay-shots", "/tmp/shots"}, play, error)) << error;
    EXPECT_TRUE(play.autoplay) << "pictures of the autoplay imply the autoplay";
    EXPECT_EQ(play.autoplayShots, "/tmp/shots");
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    // One command line per row: unknown options, missing or empty values, numbers that are
    // negative or have trailing text, malformed window sizes, values given to plain switches, a
    // stray word, and two options that exclude each other.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "-3"},
        {"--seed", "12x"},
        {"--seconds", "-1"},
        {"--seconds", "soon"},
        {"--window", "640"},
        {"--window", "0x480"},
        {"--window", "axb"},
        {"--headless=yes"},
        {"--script", ""},
        {"extra"},
        {"--autoplay=1"},
        {"--autoplay-shots"},
        {"--autoplay", "--script", "s.txt"},
    };
    for (const auto& args : bad) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the check that
        // this one explains itself.
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// The window's sizes on a few screens: the shape at the screen's density fitted to the usable
// area, an asked size capped to the display without turning, and a minimum that keeps the shape
// at half size.
TEST(DesktopWindow, SizesFollowTheShapeTheScreenAndWhatWasAsked) {
    const Size tall{768, 1280}, wide{1280, 768};
    const ScreenArea hd{{1920, 1040}, {1920, 1080}, 1.f}, uhd{{3840, 2120}, {3840, 2160}, 2.f};
    const ScreenArea big{{2560, 1600}, {2560, 1600}, 1.f}, unknown{};
    struct Case {
        const char* what;
        Size shape, asked;
        ScreenArea screen;
        Size size, minimum;
    };
    const Case cases[] = {
        {"tall on 1080p, fitted to 92 % of the height", tall, {}, hd, {574, 956}, {384, 640}},
        {"wide on 1080p: fits as it is", wide, {}, hd, {1280, 768}, {640, 384}},
        {"tall at 192 dpi: twice the points, fitted", tall, {}, uhd, {1170, 1950}, {768, 1280}},
        {"fits as it is", tall, {}, big, {768, 1280}, {384, 640}},
        {"no screen known: the shape itself", tall, {}, unknown, {768, 1280}, {384, 640}},
        {"asked, within the display", tall, {1000, 700}, hd, {1000, 700}, {640, 384}},
        {"asked too large: capped keeping its proportions",
         tall,
         {16384, 16384},
         hd,
         {1080, 1080},
         {384, 640}},
        {"asked too small: raised to the minimum, still wide", tall, {400, 300}, hd, {640, 384}, {640, 384}},
        {"asked too small: raised to the minimum, still tall", wide, {300, 400}, hd, {384, 640}, {384, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowSizes got = chooseWindowSize(c.shape, c.asked, c.screen);
        EXPECT_EQ(got.size, c.size);
        EXPECT_EQ(got.minimum, c.minimum);
        EXPECT_EQ(got.size.width > got.size.height, c.size.width > c.size.height);
    }
}

// A one-sprite application for the launcher tests.
class PictureApp : public Application {
public:
    bool launch() override {
        Director& d = engine().director();
        d.setDesignResolution(Size(768, 1024), ResolutionPolicy::ExactFit);
        auto scene = Scene::create();
        Sprite* s = scene->addChild(Sprite::create("red.png"));
        // Puts the picture's own lower-left corner on the node's position. A 384x512 picture then
        // covers half of the 768x1024 canvas each way.
        s->setAnchorPoint({0, 0});  // the canvas's lower-left quarter
        d.runWithScene(std::move(scene));
        return true;
    }
};

TEST(Launcher, HelpAndVersionAnswerAndExit) {
    const AppInfo info{"Roselune", "1.2.3", "/nowhere", {}, {}, {}};
    const char* help[] = {"roselune", "--help"};
    const char* version[] = {"roselune", "--version"};
    const char* wrong[] = {"roselune", "--nonsense"};
    // Counts how often the launcher asks for an application; it must stay at zero when the command
    // line alone settles the run.
    int made = 0;
    auto factory = [&made] {
        ++made;
        // The conversion to the base pointer is spelled out so that the lambda's return type is
        // the one the launcher's factory needs.
        return std::unique_ptr<Application>(std::make_unique<PictureApp>());
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(runMain(2, const_cast<char**>(help), info, factory), 0);
    EXPECT_EQ(runMain(2, const_cast<char**>(version), info, factory), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("--headless"), std::string::npos);
    EXPECT_NE(out.find("Roselune 1.2.3"), std::string::npos);
    // A command line that cannot be parsed gives status 2, while a path that cannot be used gives
    // 1 in the path test further down.
    EXPECT_EQ(runMain(2, const_cast<char**>(wrong), info, factory), 2);
    EXPECT_EQ(made, 0);  // none of these starts the game
}

TEST(Launcher, HeadlessShotWritesTheFrameWithRealPixels) {
    testsupport::TempDir dir;
    ASSERT_TRUE(encodePng(desktoptest::makeImage(384, 512,
                                                 [](int, int) {
                                                     return Color4B{255, 0, 0, 255};
                                                 }),
                          dir.file("red.png")));
    // The script waits, taps and then saves the frame to an absolute path in the temporary
    // directory, so the result does not depend on the working directory.
    dir.write("script.txt", "wait 0.1\ntap 100 100\nshot " + dir.file("shot.png") + "\n");
    const AppInfo info{"Roselune", "1.0", dir.path(), {}, {}, {}};
    // Named strings, because argv below stores only pointers into them and they must live until
    // runMain returns.
    const std::string script = dir.file("script.txt"), journal = dir.file("journal.jsonl");
    std::vector<const char*> argv = {"roselune",  "--headless",    "--script", script.c_str(),
                                     "--journal", journal.c_str(), "--window", "384x512"};
    auto factory = [] { return std::unique_ptr<Application>(std::make_unique<PictureApp>()); };
    ASSERT_EQ(runMain(int(argv.size()), const_cast<char**>(argv.data()), info, factory), 0);
    const Image shot = decodePng(dir.file("shot.png"));
    ASSERT_EQ(shot.width, 384);  // the window, with the canvas stretched onto it
    ASSERT_EQ(shot.height, 512);
    using desktoptest::pixel;
    // The window is half the canvas each way, so the 384x512 picture shrinks to 192x256 and fills
    // columns 0 to 191 and rows 256 to 511, counted from the top. Column 10, row 500 is inside it;
    // column 200 is just to its right and row 200 above it, so those two must be black.
    EXPECT_TRUE(desktoptest::near(pixel(shot, 10, 500), {255, 0, 0, 255}))
        << desktoptest::str(pixel(shot, 10, 500));
    EXPECT_TRUE(desktoptest::near(pixel(shot, 200, 500), {0, 0, 0, 255}));
    EXPECT_TRUE(desktoptest::near(pixel(shot, 10, 200), {0, 0, 0, 255}));
    // Shows that the scripted tap went in as a touch and was written to the journal.
    EXPECT_NE(dir.read("journal.jsonl").find("\"touch\""), std::string::npos);
}

TEST(CommandLine, SecondsPastTheMaximumAreRefused) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(parse({"--seconds", "1e9"}, o, error));
    // The message must name the limit, so the user learns what would be accepted.
    EXPECT_NE(error.find(std::to_string(int(kMaxRunSeconds))), std::string::npos) << error;
    EXPECT_TRUE(parse({"--seconds", "86400"}, o, error)) << error;
}

TEST(Launcher, PathsThatCannotServeAreAOneLineErrorBeforeAnythingStarts) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("pack"));
    std::filesystem::create_directories(dir.file("empty"));
    std::filesystem::create_directories(dir.file("partial"));
    dir.write("pack/music.mp3", "x");
    dir.write("pack/red.png", "x");
    dir.write("partial/red.png", "x");
    dir.write("script.txt", "wait 1\n");
    // The fifth field lists files a usable pack must hold. The partial directory has red.png but
    // not music.mp3, which is what its error has to say.
    const AppInfo info{"Roselune", "1.0", dir.file("pack"), {}, {"music.mp3", "red.png"}, {}};
    struct Case {
        std::vector<std::string> args;
        // Part of the expected message; the rest, such as the path, is left open.
        const char* says;
    };
    const Case cases[] = {
        {{"--assets", dir.file("gone")}, "does not exist"},
        {{"--assets", dir.file("empty")}, "is empty"},
        {{"--assets", dir.file("script.txt")}, "is not a directory"},
        {{"--assets", dir.file("partial")}, "is not the game's asset pack: it lacks music.mp3"},
        {{"--script", dir.path()}, "is not a file"},
        {{"--script", dir.file("nothing.txt")}, "does not exist"},
        {{"--journal", dir.path()}, "is a directory"},
        {{"--data-dir", dir.file("script.txt")}, "is not a directory"},
    };
    int made = 0;
    auto factory = [&made] {
        ++made;
        return std::unique_ptr<Application>(std::make_unique<PictureApp>());
    };
    for (const Case& c : cases) {
        // Each case runs with and without --headless, so both ways of starting must refuse the
        // path with the same words.
        for (const bool headless : {true, false}) {
            std::vector<const char*> argv = {"roselune"};
            if (headless) argv.push_back("--headless");
            for (const std::string& a : c.args) argv.push_back(a.c_str());
            SCOPED_TRACE(c.args[0] + " " + c.args[1] + (headless ? " headless" : " window"));
            testing::internal::CaptureStderr();
            EXPECT_EQ(runMain(int(argv.size()), const_cast<char**>(argv.data()), info, factory), 1);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
            // Exactly one newline means one line of error, with no further messages from parts
            // that had begun to start.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
    EXPECT_EQ(made, 0) << "nothing starts on a bad path";
}

TEST(DesktopScreenshots, NamesNeverCollideWithinOneSecondOrOneMillisecond) {
    // A fixed instant with 123 milliseconds past the second, which the name must show.
    const auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'766'600'000'123));
    // The same instant with counters 1 and 2, then the next millisecond with counter 1 again:
    // either part alone is enough to make the names differ.
    const std::string a = screenshotFileName(t, 1), b = screenshotFileName(t, 2);
    const std::string c = screenshotFileName(t + std::chrono::milliseconds(1), 1);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a.find(".123-1.png"), std::string::npos) << a;
    EXPECT_EQ(a.rfind("screenshot-", 0), 0u) << a;
}

// Plays the picture app in a child process (headless, or in an offscreen window), stops it with
// sig once it runs, and returns its wait status.
int stopRunWithSignal(const std::vector<std::string>& args, int sig, const std::string& readyFile,
                      const std::string& tmpDir, const std::string& assetDir) {
    // The run gets a process of its own, so a signal meant for it cannot end the test program. The
    // child leaves through _exit with runMain's result and so never returns into the tests or runs
    // the exit handlers it inherited.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TMPDIR", tmpDir.c_str(), 1);
        std::vector<const char*> argv = {"roselune"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        const AppInfo info{"Roselune", "1.0", assetDir, {}, {}, {}};
        auto factory = [] { return std::unique_ptr<Application>(std::make_unique<PictureApp>()); };
        ::_exit(runMain(int(argv.size()), const_cast<char**>(argv.data()), info, factory));
    }
    // Ready when the run has left a sign of life; then a little more, to be mid-play.
    using Clock = std::chrono::steady_clock;
    // One limit of twenty seconds, shared by the wait for a sign of life and the wait for the
    // child to end.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    while (Clock::now() < deadline && std::filesystem::is_empty(readyFile, ec))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, sig);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so this polls and can give up at
    // the limit.
    while (Clock::now() < deadline && ::waitpid(child, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A child that ignores the signal is killed and reaped, so it does not outlive the test. The
    // status then reports death by signal, which the caller's WIFEXITED check turns into a
    // failure.
    if (Clock::now() >= deadline) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // The raw wait status, to be taken apart with the WIFEXITED family and not compared as an exit
    // code.
    return status;
}

TEST(Launcher, TermIntAndHupEndARunCleanlyWithStatus128PlusTheSignal) {
    // SIGHUP is a closed terminal.
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool headless : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (headless ? ", headless" : ", window"));
            testsupport::TempDir dir;
            std::filesystem::create_directories(dir.file("tmp"));
            std::filesystem::create_directories(dir.file("assets"));
            ASSERT_TRUE(encodePng(desktoptest::makeImage(4, 4,
                                                         [](int, int) {
                                                             return Color4B{255, 0, 0, 255};
                                                         }),
                                  dir.file("assets/red.png")));
            const std::string journal = dir.file("journal.jsonl");
            // Far longer than the test: in a window a day; headless, where a small scene plays a day
            // of game time in seconds, a thousand days.
            std::vector<std::string> args = {"--journal", journal, "--window", "64x64"};
            if (headless) {
                std::string days;
                for (int i = 0; i < 1000; ++i) days += "wait 86400\n";
                dir.write("days.txt", days);
                args.insert(args.end(), {"--headless", "--script", dir.file("days.txt")});
            } else {
                args.insert(args.end(), {"--seconds", "86400", "--data-dir", dir.file("data")});
            }
            // A headless run makes its temporary session directory first; a window writes its journal.
            const int status = stopRunWithSignal(args, sig, headless ? dir.file("tmp") : journal,
                                                 dir.file("tmp"), dir.file("assets"));
            ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
            const std::string lines = dir.read("journal.jsonl");
            EXPECT_FALSE(lines.empty()) << "the journal is flushed";
            EXPECT_EQ(lines.empty() ? '\n' : lines.back(), '\n') << "and ends on a whole line";
            EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp"))) << "no temporary directory is left";
        }
    }
}

}  // namespace
}  // namespace petal
