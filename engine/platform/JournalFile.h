#pragma once
// The --journal file of the window and of headless runs: JSON lines, first what the engine
// recorded while starting up, then every entry as it is recorded.
#include <fstream>
#include <string>

namespace petal {

class Journal;

class JournalFile {
public:
    // Opens (and empties) the file; false when it cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    // Writes what the journal holds, then each new entry; flushEach sends each line to the disk
    // at once (a window may be closed by force at any time).
    void follow(Journal& journal, bool flushEach);
    // Stops following and closes the file; false when a line could not be written.
    bool finish(Journal& journal);

private:
    std::ofstream out_;
};

}  // namespace petal
