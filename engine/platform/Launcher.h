#pragma once
// The program's entry: parses the command line and runs the application on the desktop
// (SDL window) or headless (virtual clock, input script, dump and journal).
//   --headless  --seed N  --data-dir DIR  --assets DIR  --script FILE  --journal FILE
//   --autoplay  --autoplay-shots DIR  --landscape  --window WxH  --fullscreen  --seconds S  --help  --version
// Exit status: 0 normally, 1 when a file or directory it was given (or the display) cannot be
// used (or the journal could not be written), 2 for a bad option or script line, 3 when the
// autoplay got stuck, 128 + the signal after SIGTERM, SIGINT or SIGHUP.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/autoplay/Autoplay.h"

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

int runMain(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp);

}  // namespace petal
