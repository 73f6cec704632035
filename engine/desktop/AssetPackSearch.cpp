#include "engine/desktop/AssetPackSearch.h"

#include <filesystem>

#include "engine/platform/AppInfo.h"

namespace petal {

namespace fs = std::filesystem;

std::string programDirectory() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::vector<std::string> assetPackCandidates(const std::string& programDir, const AppInfo& info,
                                             const XdgDirs& xdg) {
    std::vector<std::string> out;
    if (!programDir.empty())
        for (const std::string& relative : info.assetPackNearProgram)
            out.push_back((fs::path(programDir) / relative).lexically_normal().string());
    if (info.assetPackName.empty()) return out;
    std::vector<std::string> dataDirs = xdg.dataDirs();
    if (const std::string home = xdg.dataHome(); !home.empty()) dataDirs.insert(dataDirs.begin(), home);
    for (const std::string& dir : dataDirs) out.push_back(dir + "/" + info.assetPackName);
    return out;
}

std::string findAssetPack(const std::vector<std::string>& candidates, const AppInfo& info,
                          std::string& error) {
    for (const std::string& dir : candidates) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        bool whole = true;
        for (const std::string& name : info.requiredAssets)
            whole = whole && fs::is_regular_file(fs::path(dir) / name, ec);
        if (whole) return dir;
    }
    error = "no asset pack found (looked in";
    for (size_t i = 0; i < candidates.size(); ++i) error += (i ? ", " : " ") + candidates[i];
    error += "); give its directory with --assets DIR";
    return {};
}

}  // namespace petal
