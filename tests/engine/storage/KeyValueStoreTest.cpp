// The persisted store: values survive a flush and a reload, flushing replaces the file whole,
// and a missing or damaged file reads as empty.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

// Checks what a key-value store keeps on disk, what it makes of files it cannot fully read, and
// what it says in the log. A store reads its file when constructed or reloaded, holds changes in
// memory and writes them only on flush, so the tests often open a second store on the same path to
// see what reached the disk. A file with bad content is copied beside the original under a
// `store.xml.bad-` name, so a later flush cannot lose it. Log lines are captured, and silence is
// as much an expected result as a message.
class StoreTest : public ::testing::Test {
protected:
    // The order of these members matters: `captured` is built on `log` and `path` on `dir`, so
    // `dir` and `log` have to come before them.
    testsupport::TempDir dir;
    Log log;
    LogCapture captured{log};
    std::string path = dir.file("store.xml");
};

TEST_F(StoreTest, FlushedValuesReadBackExactlyAndTheFileIsReplacedWhole) {
    {
        KeyValueStore store(path, log);
        store.setFloat("AdScaleRatio", 0.9f);
        // The smallest normal float, which reads back equal only if enough digits are written.
        store.setFloat("tiny", 1.1754944e-38f);
        store.setBool("isAdLoaded", true);
        store.setBool("isVideoClosed", false);
        // Values a JSON journal cannot spell, and an empty key, must not spoil the file.
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setFloat("inf", std::numeric_limits<float>::infinity());
        store.setFloat("-inf", -std::numeric_limits<float>::infinity());
        store.setBool("", true);
        ASSERT_TRUE(store.flush());
        store.setFloat("AdScaleRatio", 0.5f);  // not flushed: lost
    }
    EXPECT_EQ(dir.listing(), "store.xml") << "no temporary file is left beside the store";
    KeyValueStore again(path, log);
    EXPECT_EQ(again.getFloat("AdScaleRatio"), 0.9f);
    EXPECT_EQ(again.getFloat("tiny"), 1.1754944e-38f);
    EXPECT_TRUE(again.getBool("isAdLoaded"));
    // The default is true, so false can only come from the file.
    EXPECT_FALSE(again.getBool("isVideoClosed", true));
    EXPECT_TRUE(std::isnan(again.getFloat("nan")));
    EXPECT_EQ(again.getFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(again.getFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(again.getBool(""));
    EXPECT_EQ(again.getFloat("absent"), 0.f);
    EXPECT_TRUE(again.getBool("absent", true));

    // A second flush replaces the file (a new inode), never rewrites it in place.
    struct stat before {
    }, after{};
    // The new file is written while the old one still exists, so it cannot be given the same inode
    // number, and comparing the two numbers is reliable.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    again.setBool("isAdLoaded", false);
    ASSERT_TRUE(again.flush());
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    again.reload();
    EXPECT_FALSE(again.getBool("isAdLoaded", true));
    EXPECT_TRUE(captured.lines().empty());
}

// Every launch sets the same two values and flushes twice: only a change touches the disk.
TEST_F(StoreTest, AFlushThatChangesNoValueLeavesTheFileAlone) {
    // The inode number tells whether the file was replaced: a flush that writes changes it, a
    // flush that is skipped leaves it.
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_ino;
    };
    {
        KeyValueStore first(path, log);
        first.setBool("a", true);
        ASSERT_TRUE(first.flush());
    }
    const ino_t written = inode();
    KeyValueStore store(path, log);
    // This store has written nothing itself, so the value must be compared with what was loaded
    // from the file.
    store.setBool("a", true);
    ASSERT_TRUE(store.flush());
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(inode(), written);

    store.setBool("a", false);
    ASSERT_TRUE(store.flush());
    const ino_t changed = inode();
    EXPECT_NE(changed, written);
    store.setBool("a", true);
    // Whether to write depends on how the values compare with the file at flush time, not on
    // whether a setter was called.
    store.setBool("a", false);  // back to what the file holds
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(inode(), changed);
    store.reload();
    EXPECT_FALSE(store.getBool("a", true));
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(StoreTest, AMissingFileIsEmptyWithoutAWord) {
    KeyValueStore store(path, log);
    EXPECT_FALSE(store.has("AdScaleRatio"));
    // On a first launch there is no file yet, so its absence is not reported as damage.
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(StoreTest, ADamagedFileIsEmptyWithOneLogLineAndIsRepairedByTheNextFlush) {
    const char* damaged[] = {
        "",                                                  // truncated to nothing
        "<store><bool key=\"a\" value=\"true\"/>",           // cut short
        "\x89PNG garbage",                                   // not XML
        "<other><bool key=\"a\" value=\"true\"/></other>",   // wrong root
        "<store><bool key=\"a\" value=\"maybe\"/></store>",  // bad bool
        "<store><float key=\"a\" value=\"1.5x\"/></store>",  // bad float
        "<store><int key=\"a\" value=\"1\"/></store>",       // unknown kind
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        captured.clear();
        dir.write("store.xml", text);
        KeyValueStore store(path, log);
        // Two of the texts hold a well-formed entry for `a`, but one file is cut short and the
        // other has the wrong root, so nothing is taken from either.
        EXPECT_FALSE(store.has("a"));
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_NE(captured.lines()[0].find(path), std::string::npos) << captured.lines()[0];
        store.setBool("a", true);
        ASSERT_TRUE(store.flush());
        // Reading again from disk shows that the flush repaired the file and not only the values
        // in memory.
        store.reload();
        EXPECT_TRUE(store.getBool("a"));
        // Still the one line from the first load: neither the flush nor the reload of the repaired
        // file adds another.
        EXPECT_EQ(captured.lines().size(), 1u);
    }
}

TEST_F(StoreTest, AFailedFlushReportsFailureAndKeepsTheOldFile) {
    // `gone` does not exist and flush does not create it, so the write has to fail.
    const std::string inMissingDir = dir.file("gone/store.xml");
    KeyValueStore store(inMissingDir, log);
    store.setBool("a", true);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(captured.count("cannot write"), 1u);
    // The failed attempt leaves neither the missing directory nor a temporary file behind.
    EXPECT_EQ(dir.listing(), "");
}

// The copies a damaged store was kept as, oldest first.
std::vector<std::string> badCopies(const testsupport::TempDir& dir) {
    std::vector<std::string> out;
    // Names are split at white space and stay in the order listing() gives them, so the age order
    // rests on the copies' names sorting by age.
    std::istringstream names(dir.listing());
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (std::string name; names >> name;)
        if (name.rfind("store.xml.bad-", 0) == 0) out.push_back(name);
    return out;
}

TEST_F(StoreTest, AStoreWithBadEntriesKeepsEveryGoodKeyAndACopyOfTheFile) {
    // Five entries, of which two are good: one has a bad value, one an unknown kind and one lacks
    // its key. Bad entries are dropped one by one here, because the file as a whole still parses.
    const std::string text =
        "<store><float key=\"AdScaleRatio\" value=\"0.75\"/><bool key=\"isAdLoaded\" value=\"maybe\"/>"
        "<int key=\"lives\" value=\"3\"/><bool key=\"isVideoClosed\" value=\"true\"/><float "
        "value=\"1\"/></store>";
    dir.write("store.xml", text);
    KeyValueStore store(path, log);
    EXPECT_EQ(store.getFloat("AdScaleRatio"), 0.75f);
    EXPECT_TRUE(store.getBool("isVideoClosed"));
    EXPECT_FALSE(store.has("isAdLoaded"));
    EXPECT_FALSE(store.has("lives"));
    // The three problems, the number of keys kept and the name of the copy share one log line.
    ASSERT_EQ(captured.lines().size(), 1u);
    const std::string& line = captured.lines()[0];
    for (const char* part :
         {"bad bool for isAdLoaded", "unknown entry <int>", "entry without key or value", "kept 2"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
    const auto copies = badCopies(dir);
    ASSERT_EQ(copies.size(), 1u) << dir.listing();
    EXPECT_EQ(dir.read(copies[0]), text) << "the file as it was, for whoever wants the lost value";
    EXPECT_NE(line.find(copies[0]), std::string::npos);

    store.setBool("isAdLoaded", false);
    // The flush writes only the keys the store knows, so `lives` now exists in the copy alone.
    ASSERT_TRUE(store.flush());
    KeyValueStore again(path, log);
    EXPECT_EQ(again.getFloat("AdScaleRatio"), 0.75f);
    EXPECT_TRUE(again.getBool("isVideoClosed"));
    EXPECT_EQ(captured.lines().size(), 1u);
}

TEST_F(StoreTest, AnUnreadableFileSaysSoAndIsKeptAsideBeforeTheNextSaveReplacesIt) {
    const std::string text = "<store><float key=\"AdScaleRatio\" value=\"0.5\"/></store>";
    // Mode 0 does not keep root from reading, so the check means something only when run as an
    // ordinary user.
    EXPECT_TRUE(testsupport::runAsOrdinaryUser(dir.path(), [&] {
        dir.write("store.xml", text);
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        KeyValueStore store(path, log);
        EXPECT_FALSE(store.has("AdScaleRatio"));
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_NE(captured.lines()[0].find("Permission denied"), std::string::npos) << captured.lines()[0];
        // A file that is there but cannot be read must not be reported as missing, since its
        // values could still be recovered.
        EXPECT_EQ(captured.lines()[0].find("not found"), std::string::npos) << captured.lines()[0];
        store.setFloat("AdScaleRatio", 1.f);
        // Replacing a file needs rights on its directory and not on the file itself, so the flush
        // can succeed here.
        ASSERT_TRUE(store.flush());
        const auto copies = badCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << dir.listing();
        // The copy has to be made readable before its content can be compared.
        ASSERT_EQ(::chmod(dir.file(copies[0]).c_str(), 0600), 0);
        EXPECT_EQ(dir.read(copies[0]), text) << "the old value is still there to be had";
        EXPECT_EQ(KeyValueStore(path, log).getFloat("AdScaleRatio"), 1.f);
    }));
}

TEST_F(StoreTest, OnlyARegularFileIsReadAndAHugeOneIsRefusedUnread) {
    // A directory where the store belongs: read as empty and left alone; saves say they cannot.
    ASSERT_TRUE(std::filesystem::create_directory(path));
    {
        KeyValueStore store(path, log);
        EXPECT_FALSE(store.has("a"));
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_NE(captured.lines()[0].find("is a directory"), std::string::npos) << captured.lines()[0];
        store.setBool("a", true);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(captured.count("cannot write"), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(path));
        // The directory was not moved aside as a bad copy, and the failed save left no temporary
        // file.
        EXPECT_EQ(dir.listing(), "store.xml");
    }
    std::filesystem::remove(path);
    captured.clear();

    // Far more than a few keys: refused by size, kept aside, and the store starts afresh.
    std::string huge = "<store>";
    while (huge.size() <= KeyValueStore::kMaxFileBytes) huge += "<bool key=\"k\" value=\"true\"/>";
    // The text passes the limit before the closing tag is added, and it is well-formed with a
    // valid key, so size is the only ground for refusing it.
    dir.write("store.xml", huge + "</store>");
    KeyValueStore store(path, log);
    EXPECT_FALSE(store.has("k"));
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_NE(captured.lines()[0].find("too large"), std::string::npos) << captured.lines()[0];
    EXPECT_EQ(badCopies(dir).size(), 1u);
}

TEST_F(StoreTest, AParseErrorGivesItsOffsetAndOnlyTheNewestCopiesAreKept) {
    // Two rounds more than are kept. If 3 were kept, rounds 0 to 4 would run and the copies from
    // 2, 3 and 4 would remain.
    for (int i = 0; i < KeyValueStore::kKeptBadCopies + 2; ++i) {
        captured.clear();
        // The missing closing tag causes the parse error, and the number after the entry tells the
        // copies apart.
        dir.write("store.xml", "<store><bool key=\"a\" value=\"true\"/>" + std::to_string(i));
        // Nothing is flushed in this loop, so the copy is already made when the damaged file is
        // loaded.
        KeyValueStore store(path, log);
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_NE(captured.lines()[0].find("parse error at offset"), std::string::npos)
            << captured.lines()[0];
    }
    const auto copies = badCopies(dir);
    ASSERT_EQ(copies.size(), size_t(KeyValueStore::kKeptBadCopies));
    EXPECT_NE(dir.read(copies.back()).find("/>" + std::to_string(KeyValueStore::kKeptBadCopies + 1)),
              std::string::npos)
        << "the newest copy is kept";
}

TEST_F(StoreTest, AStoreRoundTripsUpToItsSizeLimitAndIsNeverWrittenPastIt) {
    // Keys of the same length, as many as the limit holds: written, every one reads back.
    auto name = [](int i) {
        char key[16];
        std::snprintf(key, sizeof key, "k%06d", i);
        return std::string(key);
    };
    auto fill = [&](KeyValueStore& store, int from, int to) {
        for (int i = from; i < to; ++i) store.setBool(name(i), true);
    };
    int keys = 0;
    {
        KeyValueStore store(path, log);
        // Each key costs the same bytes: grow until the next one would not fit.
        for (int step : {4096, 256, 16, 1}) {
            for (;;) {
                fill(store, keys, keys + step);
                if (!store.flush()) break;
                keys += step;
            }
            store.reload();  // drop the keys that did not fit
        }
        EXPECT_TRUE(captured.contains("over the 1048576 the store reads; the old file is kept"));
    }
    const uintmax_t size = std::filesystem::file_size(path);
    EXPECT_LE(size, KeyValueStore::kMaxFileBytes);
    EXPECT_GT(size, KeyValueStore::kMaxFileBytes - 64) << "the last key that fit left no room for one more";
    KeyValueStore again(path, log);
    EXPECT_FALSE(captured.contains("cannot read")) << "the reader takes what the writer wrote";
    for (int i = 0; i < keys; ++i) ASSERT_TRUE(again.getBool(name(i))) << name(i);
    EXPECT_FALSE(again.has(name(keys)));
}

TEST_F(StoreTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    dir.write("store.xml", "<store><bool key=\"a\" value=\"true\"/></store>");
    dir.write("store.xml.tmp-Ab12Cd", "<store><bool key=\"a\" val");  // what a save names them
    dir.write("store.xml.tmp-x9Y8z7", "");
    dir.write("store.xml.backup", "mine");  // not the store's: left alone
    dir.write("other.xml.tmp-Ab12Cd", "mine");
    // Opening the store does the clearing. Only names made of its own file name plus `.tmp-`
    // qualify, so another store's temporary file in the same directory stays.
    KeyValueStore store(path, log);
    EXPECT_TRUE(store.getBool("a"));
    EXPECT_EQ(dir.listing(), "other.xml.tmp-Ab12Cd store.xml store.xml.backup");
    // Two files were removed, but the log mentions it once.
    EXPECT_EQ(captured.count("temporary file"), 1u);
}

TEST_F(StoreTest, EveryWriteIsJournalled) {
    // A fixed clock, so that the time in the expected JSON is known.
    Journal journal([] { return 2.5; });
    KeyValueStore store(path, log, &journal);
    store.setFloat("AdScaleRatio", 0.9f);
    store.setBool("isAdLoaded", false);
    // The entries are there without a flush: setting a value is what gets journalled.
    ASSERT_EQ(journal.entries().size(), 2u);
    // 0.9f is about 0.89999998 when widened to double, so the journal has to write the short form
    // that identifies the float.
    EXPECT_EQ(journal.entries()[0].toJson(), R"({"t":2.5,"event":"store","key":"AdScaleRatio","value":0.9})");
    EXPECT_EQ(journal.entries()[1].toJson(), R"({"t":2.5,"event":"store","key":"isAdLoaded","value":false})");
}

}  // namespace
}  // namespace petal
