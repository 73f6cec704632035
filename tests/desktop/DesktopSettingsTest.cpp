// The desktop's remembered settings file, the XDG directories it and the asset pack search
// read, and the web addresses the desktop accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/desktop/AssetPackSearch.h"
#include "engine/desktop/CommandLine.h"
#include "engine/desktop/DesktopSettings.h"
#include "engine/desktop/WebAddress.h"
#include "engine/desktop/WindowPlacement.h"
#include "engine/desktop/XdgDirs.h"
#include "engine/platform/AppInfo.h"
#include "tests/support/TempDir.h"

using namespace petal;

namespace {

EnvLookup fakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// Writes a file under dir, making the directories on its way.
void put(const testsupport::TempDir& dir, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    dir.write(name, text);
}

}  // namespace

TEST(DesktopSettings, WhatIsWrittenIsReadBackWhole) {
    testsupport::TempDir dir;
    const std::string path = dir.file("config/roselune/settings.ini");  // its directory is made
    DesktopSettings s;
    s.soundOn = false;
    s.fullscreen = true;
    s.windowWidth = 600;
    s.windowHeight = 800;
    s.position = std::pair{-40, 12};
    s.moreAppsUrl = "https://example.org/apps?kind=kids";
    std::string why;
    ASSERT_TRUE(writeSettings(path, s, why)) << why;
    DesktopSettings back;
    EXPECT_EQ(readSettings(path, back, why), SettingsFile::Read) << why;
    EXPECT_EQ(back, s);
    EXPECT_FALSE(dir.exists("config/roselune/settings.ini.new"));

    // Written again with less: nothing of the old file lingers.
    ASSERT_TRUE(writeSettings(path, DesktopSettings{}, why)) << why;
    EXPECT_EQ(readSettings(path, back, why), SettingsFile::Read);
    EXPECT_EQ(back, DesktopSettings{});
}

TEST(DesktopSettings, AHandWrittenFileWithCommentsAndUnknownKeysIsRead) {
    testsupport::TempDir dir;
    dir.write("s.ini", "# mine\r\n\nsound=off\r\nzoom=3\nwindow=900x700\nmore-apps-url=\n");
    DesktopSettings s;
    std::string why;
    ASSERT_EQ(readSettings(dir.file("s.ini"), s, why), SettingsFile::Read) << why;
    EXPECT_FALSE(s.soundOn);
    EXPECT_EQ(s.windowWidth, 900);
    EXPECT_EQ(s.windowHeight, 700);
    EXPECT_FALSE(s.position);
    EXPECT_EQ(readSettings(dir.file("none.ini"), s, why), SettingsFile::Missing);
}

TEST(DesktopSettings, ADamagedFileGivesTheDefaultsAndSaysWhere) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"sound=off\nfullscreen\n", "line 2: not key=value"},
        {"sound=maybe\n", "line 1: sound wants on or off"},
        {"fullscreen=1\n", "line 1: fullscreen wants on or off"},
        {"window=800x\n", "line 1: window wants WIDTHxHEIGHT"},
        {"window=8x8\n", "line 1: window wants WIDTHxHEIGHT"},
        {"position=1;2\n", "line 1: position wants X,Y"},
        {"more-apps-url=file:///etc/passwd\n", "line 1: more-apps-url wants an http:// or https:// address"},
        {"more-apps-url=https://a.example/ --new-window\n", "more-apps-url wants"},
        {"\x89PNG\r\n\x1a\n\x00\x00", "line 1: not key=value"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write("s.ini", std::string(c.text, std::char_traits<char>::length(c.text)));
        DesktopSettings s;
        s.soundOn = false;
        std::string why;
        EXPECT_EQ(readSettings(dir.file("s.ini"), s, why), SettingsFile::Damaged);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(s, DesktopSettings{});
    }
    std::filesystem::create_directories(dir.file("dir.ini"));
    DesktopSettings s;
    std::string why;
    EXPECT_EQ(readSettings(dir.file("dir.ini"), s, why), SettingsFile::Damaged);
    EXPECT_EQ(why, "is a directory");
}

TEST(DesktopSettings, LoadingADamagedFileKeepsItAsideWithOneLine) {
    testsupport::TempDir dir;
    dir.write("settings.ini", "sound=off\nwindow=huge\n");
    std::string complaint;
    const DesktopSettings s = loadSettings(dir.file("settings.ini"), complaint);
    EXPECT_TRUE(s.soundOn);
    EXPECT_NE(complaint.find("ignoring the damaged " + dir.file("settings.ini") + " (line 2: window wants"),
              std::string::npos)
        << complaint;
    EXPECT_NE(complaint.find("kept as " + dir.file("settings.ini.bad")), std::string::npos) << complaint;
    EXPECT_EQ(complaint.find('\n'), std::string::npos);
    EXPECT_EQ(dir.read("settings.ini.bad"), "sound=off\nwindow=huge\n");
    EXPECT_FALSE(dir.exists("settings.ini"));
    // A sound file gives no line at all.
    dir.write("settings.ini", "sound=off\n");
    EXPECT_FALSE(loadSettings(dir.file("settings.ini"), complaint).soundOn);
    EXPECT_EQ(complaint, "");
}

TEST(DesktopSettings, ARememberedSizeOfTheOtherShapeIsNotUsed) {
    DesktopSettings s;
    EXPECT_EQ(rememberedWindowSize(s, false), Size());
    s.windowWidth = 600;
    s.windowHeight = 800;
    EXPECT_EQ(rememberedWindowSize(s, false), Size(600, 800));
    EXPECT_EQ(rememberedWindowSize(s, true), Size());  // --landscape asks for a wide window
    s.windowWidth = 1000;
    EXPECT_EQ(rememberedWindowSize(s, true), Size(1000, 800));
}

TEST(XdgDirs, VariablesThenTheHomeDefaults) {
    const XdgDirs defaults(fakeEnv({{"HOME", "/home/ann"}}));
    EXPECT_EQ(defaults.configHome(), "/home/ann/.config");
    EXPECT_EQ(defaults.dataHome(), "/home/ann/.local/share");
    EXPECT_EQ(defaults.dataDirs(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(defaults.picturesDir(), "/home/ann/Pictures");

    // Relative entries are invalid by the rules and are passed over.
    const XdgDirs set(fakeEnv({{"HOME", "/home/ann"},
                               {"XDG_CONFIG_HOME", "/cfg/"},
                               {"XDG_DATA_HOME", "relative/data"},
                               {"XDG_DATA_DIRS", "/opt/share:rel:/usr/share/"}}));
    EXPECT_EQ(set.configHome(), "/cfg");
    EXPECT_EQ(set.dataHome(), "/home/ann/.local/share");
    EXPECT_EQ(set.dataDirs(), (std::vector<std::string>{"/opt/share", "/usr/share"}));

    const XdgDirs homeless(fakeEnv({}));
    EXPECT_EQ(homeless.configHome(), "");
    EXPECT_EQ(homeless.picturesDir(), "");
}

TEST(XdgDirs, ThePicturesDirectoryComesFromUserDirs) {
    testsupport::TempDir dir;
    const XdgDirs xdg(fakeEnv({{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", dir.path()}}));
    const std::pair<const char*, std::string> cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ann/Pictures"},  // disabled: the default
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", "/home/ann/Pictures"},
    };
    for (const auto& [text, expected] : cases) {
        dir.write("user-dirs.dirs", text);
        EXPECT_EQ(xdg.picturesDir(), expected) << text;
    }
}

TEST(AssetPackSearch, BesideTheProgramFirstThenTheDataDirectories) {
    testsupport::TempDir dir;
    AppInfo info{"Roselune", "1", "", {}, {"music.mp3", "font.ttf"}, {}};
    info.assetPackNearProgram = {"../share/roselune", "../assets"};
    info.assetPackName = "roselune";
    const XdgDirs xdg(fakeEnv({{"HOME", "/home/ann"}, {"XDG_DATA_DIRS", dir.path() + "/sys"}}));
    const std::vector<std::string> candidates = assetPackCandidates(dir.path() + "/prefix/bin", info, xdg);
    EXPECT_EQ(candidates,
              (std::vector<std::string>{dir.path() + "/prefix/share/roselune", dir.path() + "/prefix/assets",
                                        "/home/ann/.local/share/roselune", dir.path() + "/sys/roselune"}));

    std::string error;
    EXPECT_EQ(findAssetPack(candidates, info, error), "");
    EXPECT_NE(error.find("no asset pack found (looked in " + dir.path() + "/prefix/share/roselune, "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("--assets DIR"), std::string::npos);

    // A directory lacking a required file is passed over for the next whole one.
    put(dir, "prefix/share/roselune/music.mp3", "x");
    put(dir, "sys/roselune/music.mp3", "x");
    put(dir, "sys/roselune/font.ttf", "x");
    EXPECT_EQ(findAssetPack(candidates, info, error), dir.path() + "/sys/roselune");
    put(dir, "prefix/share/roselune/font.ttf", "x");
    EXPECT_EQ(findAssetPack(candidates, info, error), dir.path() + "/prefix/share/roselune");
}

TEST(WebAddress, OnlyPlainHttpAndHttpsAddresses) {
    for (const char* good : {"https://example.org", "http://example.org/apps?x=1&y=%20#top"})
        EXPECT_TRUE(isWebAddress(good)) << good;
    for (const char* bad : {"", "https://", "example.org", "file:///etc/passwd", "-https://x", "https://a b",
                            "https://a\nb", "ftp://example.org", "javascript:alert(1)", "HTTPS://x\xc3\xa9"})
        EXPECT_FALSE(isWebAddress(bad)) << bad;
    LaunchOptions o;
    std::string error;
    const char* argv[] = {"roselune", "--more-apps-url", "--help", "--verbose"};
    EXPECT_FALSE(parseCommandLine(4, argv, o, error));
    EXPECT_NE(error.find("--more-apps-url wants an http:// or https:// address, not '--help'"),
              std::string::npos)
        << error;
    const char* ok[] = {"roselune", "--more-apps-url=https://example.org/", "--verbose"};
    ASSERT_TRUE(parseCommandLine(3, ok, o, error)) << error;
    EXPECT_EQ(o.moreAppsUrl, "https://example.org/");
    EXPECT_TRUE(o.verbose);
}
