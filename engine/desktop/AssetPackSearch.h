#pragma once
// Where a program finds its asset pack when it is not told: beside itself first (the build
// tree and an installed copy alike, whatever the prefix), then in the XDG data directories.
#include <string>
#include <vector>

#include "engine/desktop/XdgDirs.h"

namespace petal {

struct AppInfo;

// The directory the running program lies in ("" when the system will not say).
std::string programDirectory();

// The places looked at, in order: each of the application's paths relative to the program's
// directory, then <data dir>/<pack name> for the data home and each data directory.
std::vector<std::string> assetPackCandidates(const std::string& programDir, const AppInfo& info,
                                             const XdgDirs& xdg);

// The first candidate that is a directory holding every file the application requires; ""
// with a one-line reason naming the places looked at when none is.
std::string findAssetPack(const std::vector<std::string>& candidates, const AppInfo& info,
                          std::string& error);

}  // namespace petal
