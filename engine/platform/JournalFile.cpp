#include "engine/platform/JournalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Journal.h"

namespace petal {

namespace {
// Lines are gathered up to this much before a write, when they are not sent at once.
constexpr size_t kBatchBytes = size_t(64) << 10;
}  // namespace

JournalFile::~JournalFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool JournalFile::open(const std::string& path) {
    // O_NONBLOCK only for the open: a FIFO with no reader fails with ENXIO instead of hanging
    // the game before its first frame. Writes then block as usual.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error_ = errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno);
        return false;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

void JournalFile::follow(Journal& journal, bool flushEach) {
    if (fd_ < 0) return;
    for (const auto& e : journal.entries()) add(e.toJson(), false);
    if (flushEach) writeOut();
    journal.setListener([this, flushEach](const JournalEntry& e) { add(e.toJson(), flushEach); });
}

void JournalFile::add(const std::string& line, bool flushNow) {
    if (!error_.empty()) return;  // the file ends on the last whole line that could be written
    pending_ += line;
    pending_ += '\n';
    if (flushNow || pending_.size() >= kBatchBytes) writeOut();
}

void JournalFile::writeOut() {
    size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "nothing was written";
            // A line written in part is taken back, so a reader never sees a torn one (a pipe
            // cannot be cut back; a line within its atomic size never tears there).
            const size_t whole = pending_.rfind('\n', done == 0 ? std::string::npos : done - 1);
            const size_t keep = done == 0 || whole == std::string::npos ? 0 : whole + 1;
            if (keep != done) (void)::ftruncate(fd_, written_ + static_cast<long long>(keep));
            pending_.clear();
            return;
        }
        done += static_cast<size_t>(n);
    }
    written_ += static_cast<long long>(done);
    pending_.clear();
}

bool JournalFile::finish(Journal& journal) {
    journal.setListener(nullptr);
    if (fd_ < 0) return error_.empty();
    if (error_.empty()) writeOut();
    if (::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
    fd_ = -1;
    return error_.empty();
}

}  // namespace petal
