// Asset lookup stays inside the asset directories; the writable directory exists once set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

// Checks how an asset name becomes a path and where the writable directory lies. The tests fill
// temporary directories with small files, register them with addAssetDir and compare the paths
// returned; the order of those calls decides which copy of a file wins. A name that is missing or
// leads out of its directory yields no path.
TEST(FileUtils, AssetsAreFoundInOrderAndNamesMayNotLeaveTheirDirectory) {
    testsupport::TempDir first, second;
    first.write("a.png", "1");
    second.write("a.png", "2");
    second.write("b.png", "3");
    std::filesystem::create_directory(second.file("sub"));
    second.write("sub/c.png", "4");
    first.write("secret.txt", "x");

    FileUtils files;
    // One directory is given with a trailing slash and one without; both must lead to the same
    // form of path.
    files.addAssetDir(first.path() + "/");
    files.addAssetDir(second.path());
    EXPECT_EQ(files.assetPath("a.png"), first.file("a.png"));
    EXPECT_EQ(files.assetPath("b.png"), second.file("b.png"));
    EXPECT_EQ(files.assetPath("sub/c.png"), second.file("sub/c.png"));
    // Any `..` part is refused, even in `sub/../b.png`, which would resolve to an existing asset.
    // A directory, an absolute path and a backslash are refused too.
    for (const std::string& bad :
         std::vector<std::string>{"", "missing.png", "sub", first.file("secret.txt"), "../secret.txt",
                                  "sub/../b.png", "..", "sub\\c.png"})
        EXPECT_EQ(files.assetPath(bad), "") << bad;
}

TEST(FileUtils, AVariantsFilesComeBeforeTheDirectorysOwnInEachDirectoryInTurn) {
    testsupport::TempDir first, second;
    std::filesystem::create_directory(first.file("wide"));
    std::filesystem::create_directory(second.file("wide"));
    first.write("bg.png", "tall");
    first.write("wide/bg.png", "wide");
    first.write("button.png", "tall");
    second.write("wide/button.png", "wide, but in a later directory");
    second.write("wide/only.png", "wide only");

    FileUtils files;
    files.addAssetDir(first.path());
    files.addAssetDir(second.path());
    EXPECT_EQ(files.assetPath("bg.png"), first.file("bg.png")) << "no variant chosen";
    files.setVariant("wide");
    EXPECT_EQ(files.assetPath("bg.png"), first.file("wide/bg.png"));
    // The search finishes one directory, variant first and then its own files, before it turns to
    // the next.
    EXPECT_EQ(files.assetPath("button.png"), first.file("button.png")) << "an earlier directory still wins";
    EXPECT_EQ(files.assetPath("only.png"), second.file("wide/only.png"));
    EXPECT_EQ(files.assetPath("../bg.png"), "");
    files.setVariant("");
    EXPECT_EQ(files.assetPath("only.png"), "");
}

TEST(FileUtils, TheWritableDirectoryIsCreatedAndEndsInASlash) {
    testsupport::TempDir dir;
    FileUtils files;
    // Neither `data` nor `nested` exists yet, so both levels have to be created.
    files.setWritableDir(dir.file("data/nested"));
    EXPECT_EQ(files.writableDir(), dir.file("data/nested") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(files.writableDir()));
}

TEST(FileUtils, TheDefaultWritableDirectoryFollowsTheUserDataConvention) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv returned. Afterwards
    // oldXdg only tells whether the variable was set at all.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(FileUtils::defaultWritableDir("Game"), "/data/home/Game/");
    // The XDG base directory rules ask for absolute paths, so a relative value is passed over and
    // the default below HOME applies.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(FileUtils::defaultWritableDir("Game"), std::string(home) + "/.local/share/Game/");
    }
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace petal
