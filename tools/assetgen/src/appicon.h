// The program's icon for the desktop (menus, the window, the package): drawn once as vectors,
// written as an SVG and as PNGs of the usual sizes.
#pragma once
#include <string>

namespace assetgen {

// Writes DIR/scalable/roselune.svg and DIR/NxN/roselune.png for N = 16 ... 512. 0 on success.
int writeAppIcons(const std::string& dir);

}  // namespace assetgen
