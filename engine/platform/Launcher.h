#pragma once
// The program's entry: parses the command line and runs the application on the desktop
// (SDL window) or headless (virtual clock, input script, dump and journal).
//   --headless  --seed N  --data-dir DIR  --assets DIR  --script FILE  --journal FILE
//   --autoplay  --autoplay-shots DIR  --landscape  --window WxH  --fullscreen  --help  --version
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/autoplay/Autoplay.h"

namespace petal {

class Application;

struct AppInfo {
    std::string name;              // window title, data directory name
    std::string version;
    std::string defaultAssetDir;   // where the build put the asset pack
    // The window's default shape in portrait, in pixels before fitting it to the screen
    // (swapped for a landscape canvas). 0 by 0: the canvas itself.
    Size defaultWindow;
    // The player behind --autoplay; null: the program has none.
    AutoplayerFactory autoplayer;
};

using AppFactory = std::function<std::unique_ptr<Application>()>;

int runMain(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp);

}  // namespace petal
