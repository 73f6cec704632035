// Bad input, the way a player or a broken install would give it: every kind of asset missing,
// cut short or replaced by garbage, a damaged store, a data directory that cannot be written,
// and malformed scripts and command lines. Each case is played through the real launcher and
// the real game from a copy of the asset pack, and must end the way the table says: with one
// log line naming what was wrong while play goes on, or with a one-line error and a non-zero
// exit before anything starts. Never a crash or a hang (the suite runs under the sanitizers).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/desktop/Launcher.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/BridgeClass.h"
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
    bool noDataDir = false;  // started without --data-dir: where the game picks one itself
    // Set for the run (nullopt unsets), and put back after it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env = {};
    std::vector<std::thread> helpers = {};  // joined after the run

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

std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// Plays: the log (or stderr) says it and play goes on; Quiet: play goes on and nothing says it;
// Refused: a one-line error before anything starts; Fails: play goes on, but the run ends with
// the error on stderr and a non-zero status.
enum class Ends { Plays, Quiet, Refused, Fails };

// A store of `entries` entries of 34 bytes each, without indentation.
std::string storeOfKeys(int entries) {
    std::string text = "<store>";
    char key[16];
    for (int i = 0; i < entries; ++i) {
        std::snprintf(key, sizeof key, "k%06d", i);
        text += std::string("<bool key=\"") + key + "\" value=\"true\"/>";
    }
    return text + "</store>";
}

// What the next start makes of the store the run left.
petal::KeyValueStore::Contents storeLeft(const Place& s) {
    std::string text, why;
    EXPECT_TRUE(petal::FileUtils::readRegularFile(s.data + "/store.xml", petal::KeyValueStore::kMaxFileBytes,
                                                  text, why))
        << why;
    return petal::KeyValueStore::parse(text);
}

// A reader of the FIFO journal that goes away once the game has started (its store is written),
// before the run's journal lines go out.
void readerThatLeaves(Place& s, const std::string& fifo) {
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string store = s.data + "/store.xml";
    s.helpers.emplace_back([fd, store] {
        for (int i = 0; i < 20000 && !fs::exists(store); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(fd);
    });
}

struct BadInput {
    const char* name;
    std::function<void(Place&)> damage;
    const char* script;  // null: a window (offscreen) for a few seconds instead of a headless script
    int status;
    Ends ends;
    const char* says;  // in the log when it plays, on stderr when refused; {pack}, {data}, {work} expand
    bool asOrdinaryUser = false;
    // More to look at once the run is over: the journal and stderr, and what it left behind.
    std::function<void(const Place&, const std::string& journal, const std::string& err)> check = nullptr;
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
    // Cut at a third, the decoder plays the frames that are there and has nothing to say.
    {"Mp3CutShortPlaysItsStart", [](Place& s) { s.truncate("music.mp3"); }, nullptr, 0, Ends::Quiet,
     "cannot play music.mp3"},
    // Particle lists: the burst on the play button.
    {"PlistMissing", [](Place& s) { fs::remove(s.asset("ToolCompletion.plist")); }, kOpening, 0, Ends::Plays,
     "cannot read particle list ToolCompletion.plist: not found"},
    {"PlistTruncated", [](Place& s) { s.truncate("ToolCompletion.plist"); }, kOpening, 0, Ends::Plays,
     "ToolCompletion.plist: "},
    {"PlistGarbage", [](Place& s) { s.garbage("ToolCompletion.plist"); }, kOpening, 0, Ends::Plays,
     "ToolCompletion.plist: "},
    {"PlistHugeAndNested",
     [](Place& s) {
         std::string nested;
         for (int i = 0; i < (2 << 20) / 7; ++i) nested += "<dict>";
         s.replace("ToolCompletion.plist", "<plist>" + nested);
     },
     kOpening, 0, Ends::Plays, "ToolCompletion.plist: too large: "},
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
    // 30,000 keys in 996 KB: the launch's save must still be a file the next start reads.
    {"StoreNearItsLimitIsSavedReadable", [](Place& s) { s.store(storeOfKeys(30000)); }, kOpening, 0,
     Ends::Quiet, "cannot write", false,
     [](const Place& s, const std::string&, const std::string&) {
         EXPECT_LE(fs::file_size(s.data + "/store.xml"), petal::KeyValueStore::kMaxFileBytes);
         const auto left = storeLeft(s);
         EXPECT_EQ(left.values.size(), 30002u) << "every key and the launch's two";
         EXPECT_TRUE(left.problem.empty()) << left.problem;
     }},
    // So full that the launch's two keys do not fit: the old file stays as it was.
    {"StoreThatWouldOutgrowItsLimitKeepsTheOldFile", [](Place& s) { s.store(storeOfKeys(30840)); }, kOpening,
     0, Ends::Plays, "cannot write {data}/store.xml: 30842 keys take", false,
     [](const Place& s, const std::string& journal, const std::string&) {
         EXPECT_NE(journal.find("over the 1048576 the store reads; the old file is kept"), std::string::npos);
         EXPECT_TRUE(readFileText(s.data + "/store.xml") == storeOfKeys(30840))
             << "the old file is as it was";
     }},
    {"StoreOfManyBadEntriesGivesOneShortLine",
     [](Place& s) {
         std::string text = "<store>";
         for (int i = 0; i < 100000; ++i) text += "<x/>";
         s.store(text + "</store>");
     },
     kOpening, 0, Ends::Plays, "and 99995 more); dropped 100000 entries, kept 0", false,
     [](const Place&, const std::string& journal, const std::string& err) {
         std::istringstream lines(journal + err);
         for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 2000u);
     }},
    {"DataDirReadOnly", [](Place& s) { ::chmod(s.data.c_str(), 0555); }, kOpening, 0, Ends::Plays,
     "cannot write {data}/store.xml: Permission denied", true},
    {"DataDirReadOnlyForTheSharePicture", [](Place& s) { ::chmod(s.data.c_str(), 0555); }, kShare, 0,
     Ends::Plays, "cannot save render texture to {data}/imageNameToSave.png", true,
     [](const Place&, const std::string& journal, const std::string&) {
         EXPECT_NE(journal.find("\"call\":\"openShare\""), std::string::npos) << "the share sheet opens";
     }},
    {"DataDirReadOnlyForAScreenshot", [](Place& s) { ::chmod(s.data.c_str(), 0555); },
     "wait 4.2\nshot {data}/shot.png\n", 1, Ends::Plays, "line 2: cannot write shot {data}/shot.png", true},
    {"DataDirIsAFile",
     [](Place& s) {
         s.args = {"--data-dir", s.asset("MS_bg.png")};
     },
     kOpening, 1, Ends::Refused, "data directory {pack}/MS_bg.png is not a directory"},
    {"DataDirCannotBeMadeSaysWhy",
     [](Place& s) {
         fs::create_directories(s.work + "/locked");
         ::chmod((s.work + "/locked").c_str(), 0555);
         s.args = {"--data-dir", s.work + "/locked/data"};
     },
     kOpening, 1, Ends::Refused, "cannot make data directory {work}/locked/data: Permission denied", true},
    // No HOME: no per-user data directory, and never the current directory instead.
    {"HomeUnset",
     [](Place& s) {
         s.noDataDir = true;
         s.env = {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}};
     },
     nullptr, 1, Ends::Refused, "no data directory: HOME is not set"},
    {"HomeEmpty",
     [](Place& s) {
         s.noDataDir = true;
         s.env = {{"HOME", ""}, {"XDG_DATA_HOME", std::nullopt}};
     },
     nullptr, 1, Ends::Refused, "no data directory: HOME is not set"},
    // A headless run plays in a temporary directory: /tmp when TMPDIR takes none, never HOME's.
    {"TmpdirReadOnly",
     [](Place& s) {
         fs::create_directories(s.work + "/tmp");
         ::chmod((s.work + "/tmp").c_str(), 0555);
         s.noDataDir = true;
         s.env = {{"TMPDIR", s.work + "/tmp"}, {"HOME", s.work + "/home"}, {"XDG_DATA_HOME", std::nullopt}};
     },
     kOpening, 0, Ends::Plays,
     "cannot make a temporary directory in {work}/tmp (Permission denied); using /tmp", true,
     [](const Place& s, const std::string&, const std::string&) {
         EXPECT_FALSE(fs::exists(s.work + "/home")) << "nothing is written under HOME";
     }},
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
    // A journal that cannot be written, at once or once the disk is full: said, and exit 1.
    {"JournalOnAFullDiskHeadless",
     [](Place& s) {
         s.args = {"--journal", "/dev/full"};
     },
     kOpening, 1, Ends::Fails, "cannot write journal /dev/full: No space left on device"},
    {"JournalOnAFullDiskInAWindow",
     [](Place& s) {
         s.args = {"--journal", "/dev/full"};
     },
     nullptr, 1, Ends::Fails, "cannot write journal /dev/full: No space left on device"},
    {"JournalFifoWithNoReader",
     [](Place& s) {
         ::mkfifo((s.work + "/journal.fifo").c_str(), 0600);
         s.args = {"--journal", s.work + "/journal.fifo"};
     },
     kOpening, 1, Ends::Refused, "cannot write journal {work}/journal.fifo: a FIFO that nobody reads"},
    {"JournalReaderGoesAway",
     [](Place& s) {
         readerThatLeaves(s, s.work + "/journal.fifo");
         s.args = {"--journal", s.work + "/journal.fifo"};
     },
     // An hour more of play, so the reader has long gone when the lines go out.
     "wait 4.2\ntap 477 305.6\nwait 3600\n", 1, Ends::Fails,
     "cannot write journal {work}/journal.fifo: Broken pipe"},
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
        std::vector<std::string> args = {"--assets", s.pack, "--journal", s.work + "/journal.jsonl"};
        if (!s.noDataDir) args.insert(args.end(), {"--data-dir", s.data});
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        for (const auto& [name, value] : s.env) {
            const char* was = std::getenv(name.c_str());
            saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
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
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        for (std::thread& t : s.helpers) t.join();
        const std::string journal = readFileText(s.work + "/journal.jsonl");
        const std::string says = expand(c.says, s);
        EXPECT_EQ(status, c.status) << err;
        if (c.ends == Ends::Quiet) {
            EXPECT_EQ((journal + err).find(says), std::string::npos) << "nothing says: " << says;
            EXPECT_NE(journal.find("\"class\":\"MainScreen\""), std::string::npos)
                << "play went on to the menu";
        } else if (c.ends == Ends::Fails) {
            EXPECT_NE(err.find(says), std::string::npos) << err;
        } else if (c.ends == Ends::Plays) {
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
        if (c.check) c.check(s, journal, err);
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

// What the host reports back, as a broken or hostile host would: banner ratios the scene cannot
// take, and reports faster than frames. The host calls come in on another thread, as they do on
// the phone, while the game sits at its main menu.
class HostReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        petal::SessionOptions options;
        options.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
        options.writableDir = dir_.file("data");
        session_ = std::make_unique<petal::HeadlessSession>(std::move(options));
        log_ = std::make_unique<petal::LogCapture>(session_->engine().log());
        ASSERT_TRUE(session_->startApp(std::make_unique<GameApp>()));
        session_->wait(4.2);  // the menu, listening
    }
    void TearDown() override {
        log_.reset();
        session_.reset();
    }
    static void fromHostThread(const std::function<void()>& calls) { std::thread(calls).join(); }
    std::string scene() const { return session_->runningScene()->children().front()->typeName(); }

    testsupport::TempDir dir_;
    std::unique_ptr<petal::HeadlessSession> session_;
    std::unique_ptr<petal::LogCapture> log_;
};

TEST_F(HostReportTest, ABannerRatioOutsideZeroToOneIsIgnoredWithOneLineAndTheMenuStillAnswers) {
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          0.f,
                          -0.f,
                          -1.f,
                          1e30f,
                          1.0001f};
    for (const float ratio : kBad) {
        SCOPED_TRACE(ratio);
        log_->clear();
        fromHostThread([ratio] { BridgeClass::postScaleMyView(ratio); });
        session_->wait(0.6);
        EXPECT_EQ(log_->count("ignored: a banner ratio is in (0, 1]"), 1u);
        EXPECT_FLOAT_EQ(session_->runningScene()->scaleY(), 1.f);
        EXPECT_FALSE(session_->engine().store().getBool("isAdLoaded", false));
    }
    // The menu still takes its play button: on to the level select.
    session_->tap(477, 305.6f);
    session_->wait(2.5);
    EXPECT_EQ(scene(), "LevelScreen");
}

TEST_F(HostReportTest, ReportsFasterThanFramesQueueOnceEachAndTheLastValueIsSaved) {
    // 30,000 reports of each kind before the next frame: a few tasks wait, not 90,000.
    fromHostThread([] {
        for (int i = 0; i < 30000; ++i) {
            BridgeClass::postScaleMyView(i % 2 ? 0.8f : 0.9f);
            BridgeClass::postSetRewardedVideoClosed(i == 7);  // one "true" among the "false"s
            BridgeClass::postSetRewardedVideoCompleted(false);
        }
    });
    session_->frames(1);
    EXPECT_EQ(log_->count("callScaleMyView ratio = 0.8"), 1u);
    EXPECT_EQ(log_->count("RESULT == 1"), 1u);
    EXPECT_EQ(log_->count("RESULT == 0"), 2u);
    EXPECT_FALSE(log_->contains("dropped"));
    // Saved at the frame's end: the file holds the last ratio and the one "true".
    petal::KeyValueStore onDisk(dir_.file("data/store.xml"), session_->engine().log());
    EXPECT_FLOAT_EQ(onDisk.getFloat("AdScaleRatio"), 0.8f);
    EXPECT_TRUE(onDisk.getBool("isVideoClosed"));
    EXPECT_FALSE(onDisk.has("isVideoCompleted"));
    session_->wait(0.6);
    EXPECT_FLOAT_EQ(session_->runningScene()->scaleY(), 0.8f);
}

TEST_F(HostReportTest, AReportSavedAtTheLastFrameIsOnDiskAfterTheGameEnds) {
    BridgeClass::callSetRewardedVideoCompleted(true);  // on the main thread, after the last frame
    log_.reset();
    session_.reset();
    petal::Log log;
    petal::KeyValueStore onDisk(dir_.file("data/store.xml"), log);
    EXPECT_TRUE(onDisk.getBool("isVideoCompleted"));
}

TEST_F(HostReportTest, ReportsAfterTheEngineEndedAreDropped) {
    log_.reset();
    session_.reset();
    testing::internal::CaptureStderr();
    fromHostThread([] {
        for (int i = 0; i < 100; ++i) BridgeClass::postSetRewardedVideoClosed(true);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_NE(err.find("no engine running is dropped"), std::string::npos) << err;
}

}  // namespace
