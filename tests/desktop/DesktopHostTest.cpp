// What the desktop answers of the game's host calls: the shared picture saved among the
// player's pictures with a notice on screen, "More apps" opened in the browser, and the
// adverts passed over with a debug line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Label.h"
#include "game/app/BridgeClass.h"
#include "game/screens/MainScreen.h"
#include "tests/support/TempDir.h"

using namespace petal;

namespace {

class DesktopHostTest : public ::testing::Test {
protected:
    // pixels: a real renderer, for a share picture the game can write.
    void start(DesktopHostSetup setup = {}, bool pixels = false) {
        if (setup.shareImage.empty()) setup.shareImage = kShareImageName;
        if (setup.picturesDir.empty()) setup.picturesDir = dir_.file("home/Pictures");
        setup.pictureName = "roselune";
        setup.noticeFont = "ARLRDBD.ttf";
        setup.home = dir_.file("home");
        SessionOptions options;
        options.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
        options.writableDir = dir_.file("data");
        options.host = std::make_unique<DesktopHost>(std::move(setup));
        if (pixels) {
            std::string error;
            options.renderer = SdlRenderBackend::createOffscreen(Size(768, 1024), &error);
            ASSERT_TRUE(options.renderer) << error;
        }
        session_ = std::make_unique<HeadlessSession>(std::move(options));
        capture_ = std::make_unique<LogCapture>(session_->engine().log());
    }
    Engine& engine() { return session_->engine(); }
    bool call(const char* method) { return engine().host().callStatic(method, "()V", {}); }
    // The texts drawn this frame.
    std::vector<std::string> textsShown() {
        std::vector<std::string> out;
        for (const DrawCommand& c : engine().lastFrame().commands())
            if (c.op == DrawOp::Text && c.text) out.push_back(c.text->text);
        return out;
    }
    std::vector<std::filesystem::path> pictures() {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.file("home/Pictures"), ec))
            out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<HeadlessSession> session_;
    std::unique_ptr<LogCapture> capture_;
};

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(DesktopHostTest, TheMenusShareSavesThePictureAmongThePicturesAndSaysWhere) {
    start({}, true);
    session_->startScene(MainScreen::createScene());
    session_->wait(2.2);  // the menu listens from 2 s
    // The share button, (68, 420) in the menu layer, squeezed by 0.8 about the canvas middle.
    session_->tap(68, 512 + (420 - 512) * 0.8f);
    session_->frames(1);
    const std::vector<std::filesystem::path> saved = pictures();
    ASSERT_EQ(saved.size(), 1u) << capture_->lines().size();
    const std::string name = saved[0].filename().string();
    EXPECT_EQ(name.rfind("roselune-", 0), 0u) << name;
    EXPECT_EQ(fileText(saved[0]), fileText(dir_.file("data/") + kShareImageName));
    EXPECT_GT(std::filesystem::file_size(saved[0]), 1000u);
    EXPECT_TRUE(capture_->contains("picture saved: " + saved[0].string()));

    // The notice names the place the player knows, over the menu, and goes after 4 s.
    const std::string notice = "Picture saved: ~/Pictures/" + name;
    const std::vector<std::string> shown = textsShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), notice);
    session_->wait(DesktopHost::kNoticeSeconds - 0.2);
    EXPECT_EQ(textsShown().back(), notice);
    session_->wait(0.3);
    EXPECT_EQ(engine().director().overlay(), nullptr);
    EXPECT_TRUE(textsShown().empty() || textsShown().back() != notice);
}

TEST_F(DesktopHostTest, SharingTwiceInOneSecondKeepsBothPictures) {
    start();
    dir_.write(std::string("data/") + kShareImageName, "first");
    EXPECT_TRUE(call("openShare"));
    dir_.write(std::string("data/") + kShareImageName, "second");
    EXPECT_TRUE(call("openShare"));
    const std::vector<std::filesystem::path> saved = pictures();
    ASSERT_EQ(saved.size(), 2u);
    std::vector<std::string> texts = {fileText(saved[0]), fileText(saved[1])};
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DesktopHostTest, APictureThatCannotBeSavedIsSaidOnScreenAndInTheLog) {
    std::filesystem::create_directories(dir_.file("home"));
    dir_.write("home/Pictures", "a file where the directory should be");
    start();
    dir_.write(std::string("data/") + kShareImageName, "picture");
    EXPECT_TRUE(call("openShare"));
    session_->frames(1);
    EXPECT_TRUE(capture_->contains("cannot save the picture to " + dir_.file("home/Pictures/roselune-")))
        << capture_->lines().back();
    EXPECT_EQ(textsShown().back(), "The picture could not be saved");
}

TEST_F(DesktopHostTest, MoreAppsOpensTheGivenPageThroughTheOpenerAsOneArgument) {
    // A stand-in opener that writes down the arguments it was given, one a line.
    const std::string args = dir_.file("opener-args");
    dir_.write("opener.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " + args + ".tmp && mv " +
                                args + ".tmp " + args + "\n");
    std::filesystem::permissions(dir_.file("opener.sh"), std::filesystem::perms::owner_all);
    DesktopHostSetup setup;
    setup.moreAppsUrl = "https://example.org/apps?a=1&b=$(touch${IFS}pwned);`id`";
    setup.opener = {dir_.file("opener.sh")};
    start(std::move(setup));
    EXPECT_TRUE(call("openURL")) << capture_->lines().back();
    for (int i = 0; i < 200 && !dir_.exists("opener-args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(dir_.read("opener-args"), "https://example.org/apps?a=1&b=$(touch${IFS}pwned);`id`\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(engine().director().overlay(), nullptr);
}

TEST_F(DesktopHostTest, WithoutAPageMoreAppsAndTheAdvertsAreDebugLinesOnly) {
    DesktopHostSetup setup;
    setup.whereToSetUrl = "give one with --more-apps-url URL";
    start(std::move(setup));
    // The terminal's sink: no debug lines.
    std::vector<std::string> terminal;
    engine().log().addSink([&](std::string_view, std::string_view text) { terminal.emplace_back(text); },
                           false);
    EXPECT_FALSE(call("openURL"));
    BridgeClass::RequestFullScreenAd();
    BridgeClass::ShowFullScreenAd();
    EXPECT_TRUE(
        capture_->contains("More apps: no page is set on the desktop (give one with --more-apps-url URL)"));
    EXPECT_TRUE(capture_->contains("no host method requestNewInterstitial()V on the desktop"));
    EXPECT_TRUE(capture_->contains("no host method ShowFullScreenAd()V on the desktop"));
    EXPECT_TRUE(terminal.empty()) << terminal.front();
    EXPECT_EQ(session_->journal().ofType("host").size(), 3u);
    EXPECT_EQ(engine().director().overlay(), nullptr);
}
