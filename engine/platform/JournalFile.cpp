/*
 * Writes journal entries as lines of JSON: follow() copies those already held and then listens for
 * new ones, until finish() stops listening and closes the file.
 */
#include "engine/platform/JournalFile.h"

#include "engine/base/Journal.h"

namespace petal {

bool JournalFile::open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    return bool(out_);
}

void JournalFile::follow(Journal& journal, bool flushEach) {
    if (!out_.is_open()) return;
    for (const auto& e : journal.entries()) out_ << e.toJson() << '\n';
    // The listener holds this, so finish() must come before this object is destroyed.
    journal.setListener([this, flushEach](const JournalEntry& e) {
        out_ << e.toJson() << '\n';
        if (flushEach) out_.flush();
    });
}

bool JournalFile::finish(Journal& journal) {
    journal.setListener(nullptr);
    if (!out_.is_open()) return true;
    const bool written = bool(out_.flush());
    out_.close();
    return written;
}

}  // namespace petal
