// The store under kill -9: a child process saves over and over and is killed at a random moment
// of it; the next start must find the store readable, holding the values of one whole save
// (the last one, or the one before), with no temporary file left beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

constexpr int kTrials = 300;
constexpr int kLongestDelayMicros = 4000;  // a save with its sync takes about a millisecond or more

[[noreturn]] void saveForever(const std::string& path) {
    Log log;
    KeyValueStore store(path, log);
    float n = store.getFloat("count");
    for (;;) {
        n += 1.f;
        // Three keys in one save: a torn or half-new file would show them out of step.
        store.setFloat("count", n);
        store.setFloat("negated", -n);
        store.setBool("odd", int(n) % 2 == 1);
        store.flush();
    }
}

bool hasTemporary(const testsupport::TempDir& dir) {
    const std::string listing = " " + dir.listing() + " ";
    return listing.find(" store.xml.") != std::string::npos;
}

TEST(StoreUnderKill, EveryKillDuringSavesLeavesAWholeStoreAndTheNextStartClearsTheRest) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.xml");
    std::mt19937 random(20261224);
    float last = 0.f;
    int leftTemporaries = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(path);
        ::usleep(useconds_t(random() % kLongestDelayMicros));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        leftTemporaries += hasTemporary(dir);

        Log log;
        LogCapture captured(log);
        KeyValueStore store(path, log);
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_FALSE(captured.contains("cannot read")) << captured.lines()[0];
        const float count = store.getFloat("count");
        EXPECT_EQ(store.getFloat("negated"), -count);
        EXPECT_EQ(store.getBool("odd"), int(count) % 2 == 1);
        EXPECT_GE(count, last) << "a save never goes back to older values";
        last = count;
        EXPECT_FALSE(hasTemporary(dir)) << dir.listing();
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(last, 0.f) << "the children did save";
    std::printf("%d kills, %d left a temporary file that the next start removed, last count %g\n", kTrials,
                leftTemporaries, double(last));
}

}  // namespace
}  // namespace petal
