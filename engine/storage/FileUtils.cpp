#include "engine/storage/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace petal {

namespace fs = std::filesystem;

namespace {

std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Asset names are relative and stay inside their directory.
bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

void FileUtils::addAssetDir(std::string dir) {
    if (dir.empty()) return;
    assetDirs_.push_back(withoutTrailingSlash(std::move(dir)));
}

std::string FileUtils::assetPath(const std::string& name) const {
    if (!isSafeAssetName(name)) return {};
    std::error_code ec;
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

void FileUtils::setWritableDir(std::string dir) {
    if (dir.empty()) dir = ".";
    dir = withoutTrailingSlash(std::move(dir));
    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows later, when a write fails
    writableDir_ = dir == "/" ? dir : dir + "/";
}

std::string FileUtils::defaultWritableDir(const std::string& appName) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    return withoutTrailingSlash(base) + "/" + appName + "/";
}

}  // namespace petal
