#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace petal {

namespace fs = std::filesystem;

namespace {

// Stops at one character so that "/" survives; "data//" becomes "data".
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Asset names are relative and stay inside their directory.
bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Compares whole path components: "a/../b" is refused, while "a..b.png" passes.
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

void FileUtils::addAssetDir(std::string dir) {
    if (dir.empty()) return;
    assetDirs_.push_back(withoutTrailingSlash(std::move(dir)));
    // A name remembered as missing may exist in the new directory, so old answers are dropped.
    found_.clear();
}

std::string FileUtils::assetPath(const std::string& name) const {
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    return found_.emplace(name, lookUp(name)).first->second;
}

std::string FileUtils::lookUp(const std::string& name) const {
    if (!isSafeAssetName(name)) return {};
    std::error_code ec;
    // The first hit wins. With directories A and B and variant v the order is A/v, A, B/v, B, so a
    // plain file in A beats a variant in B.
    for (const auto& dir : assetDirs_) {
        if (!variant_.empty()) {
            std::string full = dir + "/" + variant_ + "/" + name;
            if (fs::is_regular_file(full, ec)) return full;
        }
        std::string full = dir + "/" + name;
        if (fs::is_regular_file(full, ec)) return full;
    }
    return {};
}

bool FileUtils::setWritableDir(std::string dir, std::string* why) {
    if (dir.empty()) dir = ".";
    dir = withoutTrailingSlash(std::move(dir));
    std::string problem;
    const bool made = makeDirectories(dir, problem);
    if (why) *why = problem;
    writableDir_ = dir == "/" ? dir : dir + "/";
    return made;
}

bool FileUtils::makeDirectories(const std::string& dir, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (fs::is_directory(dir, ec)) return true;
    // create_directories reports whatever failed last; name the part that stands in the way.
    for (fs::path part = fs::path(dir); !part.empty() && part != part.root_path();
         part = part.parent_path()) {
        if (fs::exists(part, ec) && !fs::is_directory(part, ec)) {
            why = "a file is in the way: " + part.string();
            return false;
        }
        if (!fs::exists(part.parent_path().empty() ? "." : part.parent_path(), ec)) continue;
        // The parent exists: making this part is what fails, and mkdir says why.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
        break;  // made after all (another process was quicker): try the rest again
    }
    fs::create_directories(dir, ec);
    if (fs::is_directory(dir, ec)) return true;
    why = ec ? ec.message() : "cannot be made";
    return false;
}

std::string FileUtils::defaultWritableDir(const std::string& appName, std::string* why) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::string(home) + "/.local/share";
    } else {
        // Never the current directory: a store there is nobody's to find again.
        if (why) *why = "HOME is not set, so there is no per-user data directory";
        return {};
    }
    return withoutTrailingSlash(base) + "/" + appName + "/";
}

bool FileUtils::readRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                                std::string& why) {
    out.clear();
    // O_NONBLOCK: opening a FIFO someone left in place of the file must not hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Type and size come from the open descriptor, so they describe the file read below even if
    // the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "is a directory";
        ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (uint64_t(st.st_size) > maxBytes) {
        why = "too large: " + std::to_string(st.st_size) + " bytes";
        ok = false;
    }
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;  // the file shrank while it was read
            done += size_t(n);
        }
        // A file that shrank still counts as success, with the shorter text; bytes appended after
        // the size was taken are not read.
        out.resize(done);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace petal
