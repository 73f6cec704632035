// The persisted store: values survive a flush and a reload, flushing replaces the file whole,
// and a missing or damaged file reads as empty.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Journal.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

class StoreTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    Log log;
    LogCapture captured{log};
    std::string path = dir.file("store.xml");
};

TEST_F(StoreTest, FlushedValuesReadBackExactlyAndTheFileIsReplacedWhole) {
    {
        KeyValueStore store(path, log);
        store.setFloat("AdScaleRatio", 0.9f);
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
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    again.setBool("isAdLoaded", false);
    ASSERT_TRUE(again.flush());
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    again.reload();
    EXPECT_FALSE(again.getBool("isAdLoaded", true));
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(StoreTest, AMissingFileIsEmptyWithoutAWord) {
    KeyValueStore store(path, log);
    EXPECT_FALSE(store.has("AdScaleRatio"));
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
        EXPECT_FALSE(store.has("a"));
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_NE(captured.lines()[0].find(path), std::string::npos) << captured.lines()[0];
        store.setBool("a", true);
        ASSERT_TRUE(store.flush());
        store.reload();
        EXPECT_TRUE(store.getBool("a"));
        EXPECT_EQ(captured.lines().size(), 1u);
    }
}

TEST_F(StoreTest, AFailedFlushReportsFailureAndKeepsTheOldFile) {
    const std::string inMissingDir = dir.file("gone/store.xml");
    KeyValueStore store(inMissingDir, log);
    store.setBool("a", true);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(captured.count("cannot write"), 1u);
    EXPECT_EQ(dir.listing(), "");
}

TEST_F(StoreTest, EveryWriteIsJournalled) {
    Journal journal([] { return 2.5; });
    KeyValueStore store(path, log, &journal);
    store.setFloat("AdScaleRatio", 0.9f);
    store.setBool("isAdLoaded", false);
    ASSERT_EQ(journal.entries().size(), 2u);
    EXPECT_EQ(journal.entries()[0].toJson(), R"({"t":2.5,"event":"store","key":"AdScaleRatio","value":0.9})");
    EXPECT_EQ(journal.entries()[1].toJson(), R"({"t":2.5,"event":"store","key":"isAdLoaded","value":false})");
}

}  // namespace
}  // namespace petal
