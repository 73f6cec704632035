#pragma once
// The --journal file of the window and of headless runs: JSON lines, first what the engine
// recorded while starting up, then every entry as it is recorded. Lines go out whole: when the
// disk fills (or a pipe's reader goes away) the file is cut back to its last whole line, no
// further line is written, and the failure is kept for the run to report.
#include <string>

namespace petal {

class Journal;

class JournalFile {
public:
    JournalFile() = default;
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Opens (and empties) the file; false with the reason in error() when it cannot be written.
    // A FIFO nobody reads is refused at once rather than waited on.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // Writes what the journal holds, then each new entry; flushEach sends each line out at once
    // (a window may be closed by force at any time).
    void follow(Journal& journal, bool flushEach);
    // Stops following and closes the file; false when a line could not be written.
    bool finish(Journal& journal);
    // Why the file could not be opened or written ("" while all is well).
    const std::string& error() const { return error_; }

private:
    void add(const std::string& line, bool flushNow);
    void writeOut();

    int fd_ = -1;
    std::string pending_;    // whole lines not yet written
    long long written_ = 0;  // bytes of whole lines in the file
    std::string error_;
};

}  // namespace petal
