#pragma once
// What a program tells the platform about itself: its name, version, asset pack and player.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/autoplay/Autoplay.h"
#include "engine/base/Geometry.h"

namespace petal {

class Application;

struct AppInfo {
    std::string name;  // window title, data directory name
    std::string version;
    std::string defaultAssetDir;  // where the build put the asset pack
    // The window's default shape in portrait, in pixels before fitting it to the screen
    // (swapped for a landscape canvas). 0 by 0: the canvas itself.
    Size defaultWindow;
    // Files every real asset pack of the application holds: an asset directory without them
    // is refused at start with a one-line error instead of playing a game of empty sprites.
    std::vector<std::string> requiredAssets;
    // The player behind --autoplay; null: the program has none.
    AutoplayerFactory autoplayer;
};

using AppFactory = std::function<std::unique_ptr<Application>()>;

}  // namespace petal
