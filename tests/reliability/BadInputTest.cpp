// Bad input, the way a player or a broken install would give it: every kind of asset missing,
// cut short or replaced by garbage, a damaged store, a data directory that cannot be written,
// and malformed scripts and command lines. Each case is played through the real launcher and
// the real game from a copy of the asset pack, and must end the way the table says: with one
// log line naming what was wrong while play goes on, or with a one-line error and a non-zero
// exit before anything starts. Never a crash or a hang (the suite runs under the sanitizers).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/desktop/Launcher.h"
#include "game/app/GameApp.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Splash, the menu (listening from 4 s), the play button, and the level select.
const char* const kOpening = "wait 4.2\ntap 477 305.6\nwait 2.5\n";
// The same, with pixels drawn (a `shot` makes the run draw every frame through the real renderer).
const char* const kOpeningDrawn = "wait 4.2\ntap 477 305.6\nwait 2.5\nshot {work}/shot.png\n";
// On to the chat, whose labels need the font, drawn.
const char* const kToChat =
    "wait 4.2\ntap 477 305.6\nwait 2.2\ntap 706 302.4\nwait 0.6\ntap 384 512\nwait 5\nshot {work}/shot.png\n";
// The menu's share button (its picture goes to the data directory), drawn.
const char* const kShare = "wait 4.2\ntap 68 438.4\nwait 0.5\nshot {work}/shot.png\n";

// Where one case plays: a copy of the pack (links to the built one), its data directory, and the
// command line it is started with.
struct Place {
    std::string pack, data, work;
    std::vector<std::string> args;

    std::string asset(const std::string& name) const { return pack + "/" + name; }
    void replace(const std::string& name, const std::string& bytes) const {
        fs::remove(asset(name));
        std::ofstream(asset(name), std::ios::binary) << bytes;
    }
    std::string original(const std::string& name) const {
        std::ifstream in(std::string(ROSELUNE_TEST_ASSET_DIR) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void truncate(const std::string& name) const {
        replace(name, original(name).substr(0, original(name).size() / 3));
    }
    void garbage(const std::string& name) const {
        replace(name, std::string(4096, '\x5a') + "this is no " + name);
    }
    void store(const std::string& text) const {
        std::ofstream(data + "/store.xml", std::ios::binary) << text;
    }
    void removeAllFromPack() const {
        for (const auto& e : fs::directory_iterator(pack)) fs::remove(e.path());
    }
};

// The PNG a damaged install might hold: a header of a huge picture and almost nothing after it.
std::string hugeHeaderPng() {
    std::ifstream in(std::string(ROSELUNE_SOURCE_DIR) + "/tests/fuzz/regressions/png/huge-header.png",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture whose header and end are intact but whose pixels are damaged: only decoding shows it.
std::string damagedPixels(const Place& s, const std::string& name) {
    std::string bytes = s.original(name);
    const size_t idat = bytes.find("IDAT");
    for (size_t i = idat + 8; i < idat + 64 && i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ 0x5a);
    return bytes;
}

enum class Ends { Plays, Refused };

struct BadInput {
    const char* name;
    std::function<void(Place&)> damage;
    const char* script;  // null: a window (offscreen) for a few seconds instead of a headless script
    int status;
    Ends ends;
    const char* says;  // in the log when it plays, on stderr when refused; {pack}, {data}, {work} expand
    bool asOrdinaryUser = false;
};

const BadInput kCases[] = {
    // Pictures: the main menu's background.
    {"PngMissing", [](Place& s) { fs::remove(s.asset("MS_bg.png")); }, kOpening, 0, Ends::Plays,
     "image not found: MS_bg.png"},
    {"PngTruncated", [](Place& s) { s.truncate("MS_bg.png"); }, kOpening, 0, Ends::Plays,
     "image unreadable: MS_bg.png (cut short)"},
    {"PngGarbage", [](Place& s) { s.garbage("MS_bg.png"); }, kOpening, 0, Ends::Plays,
     "image unreadable: MS_bg.png (not a PNG)"},
    {"PngHugeHeader", [](Place& s) { s.replace("MS_bg.png", hugeHeaderPng()); }, kOpening, 0, Ends::Plays,
     "image unreadable: MS_bg.png (too large: 30000x30000)"},
    {"PngDamagedPixels", [](Place& s) { s.replace("MS_bg.png", damagedPixels(s, "MS_bg.png")); },
     kOpeningDrawn, 0, Ends::Plays, "image unreadable: MS_bg.png"},
    // Sounds: the menu's sparkle; the music, started at launch, heard through the real mixer in a window.
    {"Mp3Missing", [](Place& s) { fs::remove(s.asset("Sparkle_5.mp3")); }, kOpening, 0, Ends::Plays,
     "missing sound Sparkle_5.mp3"},
    {"Mp3Truncated", [](Place& s) { s.replace("music.mp3", s.original("music.mp3").substr(0, 64)); }, nullptr,
     0, Ends::Plays, "cannot play music.mp3"},
    {"Mp3Garbage", [](Place& s) { s.garbage("music.mp3"); }, nullptr, 0, Ends::Plays,
     "cannot play music.mp3"},
    // Particle lists: the burst on the play button.
    {"PlistMissing", [](Place& s) { fs::remove(s.asset("ToolCompletion.plist")); }, kOpening, 0, Ends::Plays,
     "cannot read particle list ToolCompletion.plist: not found"},
    {"PlistTruncated", [](Place& s) { s.truncate("ToolCompletion.plist"); }, kOpening, 0, Ends::Plays,
     "ToolCompletion.plist: "},
    {"PlistGarbage", [](Place& s) { s.garbage("ToolCompletion.plist"); }, kOpening, 0, Ends::Plays,
     "ToolCompletion.plist: "},
    // The font: the chat's labels, drawn.
    {"FontMissing", [](Place& s) { fs::remove(s.asset("ARLRDBD.ttf")); }, kOpening, 1, Ends::Refused,
     "is not the game's asset pack: it lacks ARLRDBD.ttf"},
    {"FontTruncated", [](Place& s) { s.truncate("ARLRDBD.ttf"); }, kToChat, 0, Ends::Plays,
     "font unreadable: {pack}/ARLRDBD.ttf"},
    {"FontGarbage", [](Place& s) { s.garbage("ARLRDBD.ttf"); }, kToChat, 0, Ends::Plays,
     "font unreadable: {pack}/ARLRDBD.ttf"},
    // The asset directory.
    {"AssetDirMissing",
     [](Place& s) {
         s.args = {"--assets", s.pack + "-gone"};
     },
     kOpening, 1, Ends::Refused, "asset directory {pack}-gone does not exist"},
    {"AssetDirEmpty", [](Place& s) { s.removeAllFromPack(); }, kOpening, 1, Ends::Refused,
     "asset directory {pack} is empty"},
    {"AssetDirIsAFile",
     [](Place& s) {
         s.args = {"--assets", s.asset("MS_bg.png")};
     },
     kOpening, 1, Ends::Refused, "is not a directory"},
    // The store in the data directory.
    {"StoreCorrupt", [](Place& s) { s.store("\x89PNG garbage"); }, kOpening, 0, Ends::Plays,
     "cannot read {data}/store.xml (parse error at offset 12: No document element found); starting empty; "
     "the old file is kept as {data}/store.xml.bad-"},
    {"StoreTruncated",
     [](Place& s) { s.store("<store><float key=\"AdScaleRatio\" value=\"1\"/><bool key=\"isAd"); }, kOpening,
     0, Ends::Plays, "the old file is kept as {data}/store.xml.bad-"},
    {"StoreIsADirectory", [](Place& s) { fs::create_directories(s.data + "/store.xml"); }, kOpening, 0,
     Ends::Plays, "cannot read {data}/store.xml (is a directory)"},
    {"StoreUnreadable",
     [](Place& s) {
         s.store("<store/>");
         ::chmod((s.data + "/store.xml").c_str(), 0);
     },
     kOpening, 0, Ends::Plays, "cannot read {data}/store.xml (Permission denied)", true},
    {"StoreOneBadEntry",
     [](Place& s) {
         s.store(
             "<store><bool key=\"isVideoClosed\" value=\"true\"/><float key=\"AdScaleRatio\" "
             "value=\"wide\"/></store>");
     },
     kOpening, 0, Ends::Plays, "bad float for AdScaleRatio); dropped 1 entries, kept 1"},
    {"StoreHuge", [](Place& s) { s.store("<store>" + std::string(2 << 20, ' ') + "</store>"); }, kOpening, 0,
     Ends::Plays, "too large: 2097167 bytes"},
    {"DataDirReadOnly", [](Place& s) { ::chmod(s.data.c_str(), 0555); }, kOpening, 0, Ends::Plays,
     "cannot write {data}/store.xml: Permission denied", true},
    {"DataDirReadOnlyForTheSharePicture", [](Place& s) { ::chmod(s.data.c_str(), 0555); }, kShare, 0,
     Ends::Plays, "cannot save render texture to {data}/imageNameToSave.png", true},
    {"DataDirReadOnlyForAScreenshot", [](Place& s) { ::chmod(s.data.c_str(), 0555); },
     "wait 4.2\nshot {data}/shot.png\n", 1, Ends::Plays, "line 2: cannot write shot {data}/shot.png", true},
    {"DataDirIsAFile",
     [](Place& s) {
         s.args = {"--data-dir", s.asset("MS_bg.png")};
     },
     kOpening, 1, Ends::Refused, "data directory {pack}/MS_bg.png is not a directory"},
    // Scripts and command lines.
    {"ScriptBadLine", [](Place&) {}, "wait 1\ntap 12\n", 2, Ends::Refused, "line 2: tap takes two numbers"},
    {"ScriptWaitTooLong", [](Place&) {}, "wait 4.2\nwait 1e12\n", 2, Ends::Refused,
     "line 2: wait is at most 86400 seconds"},
    {"ScriptIsADirectory",
     [](Place& s) {
         s.args = {"--script", s.data};
     },
     kOpening, 1, Ends::Refused, "script {data} is not a file"},
    {"ScriptMissing",
     [](Place& s) {
         s.args = {"--script", s.work + "/none.txt"};
     },
     kOpening, 1, Ends::Refused, "script {work}/none.txt does not exist"},
    {"JournalIsADirectory",
     [](Place& s) {
         s.args = {"--journal", s.data};
     },
     kOpening, 1, Ends::Refused, "journal {data} is a directory"},
    {"SecondsTooMany",
     [](Place& s) {
         s.args = {"--seconds", "1e9"};
     },
     kOpening, 2, Ends::Refused, "--seconds wants a number of seconds from 0 to 86400"},
    {"UnknownOption", [](Place& s) { s.args = {"--sparkles"}; }, kOpening, 2, Ends::Refused,
     "unknown option '--sparkles'"},
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

std::string expand(std::string text, const Place& s) {
    for (const auto& [key, value] :
         {std::pair{"{pack}", s.pack}, std::pair{"{data}", s.data}, std::pair{"{work}", s.work}})
        for (size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, std::string(key).size(), value);
    return text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsAsTheTableSays) {
    const BadInput& c = GetParam();
    testsupport::TempDir dir;
    Place s{dir.file("pack"), dir.file("data"), dir.file("work"), {}};
    fs::create_directories(s.pack);
    for (const auto& e : fs::directory_iterator(ROSELUNE_TEST_ASSET_DIR))
        fs::create_symlink(e.path(), s.pack + "/" + e.path().filename().string());

    auto play = [&] {  // as whoever plays the case, so its directories are its own
        fs::create_directories(s.data);
        fs::create_directories(s.work);
        c.damage(s);
        std::vector<std::string> args = {"--assets", s.pack,      "--data-dir",
                                         s.data,     "--journal", s.work + "/journal.jsonl"};
        if (c.script) {
            std::ofstream(s.work + "/script.txt") << expand(c.script, s);
            args.insert(args.end(), {"--headless", "--script", s.work + "/script.txt"});
        } else {
            // An offscreen window and the real mixer, long enough for the menu on a loaded machine.
            args.insert(args.end(), {"--seconds", "5", "--window", "192x256"});
        }
        // The case's own options come last, so they are the ones that count.
        args.insert(args.end(), s.args.begin(), s.args.end());
        std::vector<const char*> argv = {"roselune"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        const petal::AppInfo info{
            "Roselune", "test", s.pack, {}, {"splash-screen.png", "music.mp3", "ARLRDBD.ttf"}, {}};
        testing::internal::CaptureStderr();
        const int status = petal::runMain(int(argv.size()), const_cast<char**>(argv.data()), info, [] {
            return std::unique_ptr<petal::Application>(std::make_unique<GameApp>());
        });
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string journal = readText(s.work + "/journal.jsonl");
        const std::string says = expand(c.says, s);
        EXPECT_EQ(status, c.status) << err;
        if (c.ends == Ends::Plays) {
            // The log, or for the runner's own files (a script's shot) its line on stderr.
            EXPECT_NE((journal + err).find(says), std::string::npos) << "the log says: " << says << "\n"
                                                                     << err;
            EXPECT_NE(journal.find("\"class\":\"MainScreen\""), std::string::npos)
                << "play went on to the menu";
        } else {
            EXPECT_NE(err.find(says), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
            EXPECT_EQ(journal.find("\"class\":\"MainScreen\""), std::string::npos) << "nothing started";
        }
    };
    if (c.asOrdinaryUser)
        EXPECT_TRUE(testsupport::runAsOrdinaryUser(dir.path(), play));
    else
        play();
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadInput>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
