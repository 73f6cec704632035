// The journal file when the disk fills part-way through a write: the file ends on its last whole
// line, nothing more is written, and the failure is told. A file size limit stands in for the
// full disk: a write that crosses it is cut short, the next one fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>

#include "engine/base/Journal.h"
#include "engine/platform/JournalFile.h"
#include "tests/support/TempDir.h"

namespace petal {
namespace {

TEST(JournalFile, ADiskThatFillsLeavesTheFileOnItsLastWholeLineAndTheFailureTold) {
    testsupport::TempDir dir;
    const std::string path = dir.file("journal.jsonl");
    constexpr rlim_t kRoom = 10000;  // not a multiple of any line's length
    for (const bool flushEach : {false, true}) {
        SCOPED_TRACE(flushEach ? "each line sent at once" : "lines gathered");
        const pid_t child = ::fork();
        if (child == 0) {
            // In a child: the limit is the whole process's.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kRoom, kRoom};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            JournalFile file;
            if (!file.open(path)) ::_exit(2);
            Journal journal([] { return 1.5; });
            file.follow(journal, flushEach);
            for (int i = 0; i < 2000; ++i) journal.record("touch", {{"phase", Journal::quote("began")}});
            const bool written = file.finish(journal);
            ::_exit(!written && file.error() == "File too large" ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "finish() says the journal could not be written, and why";
        const std::string text = dir.read("journal.jsonl");
        EXPECT_GT(text.size(), kRoom - 100) << "the lines that fit are kept";
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "no torn last line";
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            ASSERT_EQ(line, R"({"t":1.5,"event":"touch","phase":"began"})");
    }
}

}  // namespace
}  // namespace petal
