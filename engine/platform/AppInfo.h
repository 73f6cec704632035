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
    // A fixed asset directory (tests, examples); empty: the pack is searched for (below), or
    // the program has none when it names no place to look.
    std::string defaultAssetDir;
    // The window's default shape in portrait, in pixels before fitting it to the screen
    // (swapped for a landscape canvas). 0 by 0: the canvas itself.
    Size defaultWindow;
    // Files every real asset pack of the application holds: an asset directory without them
    // is refused at start with a one-line error instead of playing a game of empty sprites.
    std::vector<std::string> requiredAssets;
    // The player behind --autoplay; null: the program has none.
    AutoplayerFactory autoplayer;
    // Where the pack is searched for without --assets: these paths relative to the program's
    // directory, then <XDG data directory>/assetPackName.
    std::vector<std::string> assetPackNearProgram{};
    std::string assetPackName{};
    // The file in the writable directory that the application's "openShare" host call shares;
    // the desktop copies it into the pictures directory. Empty: sharing is not answered.
    std::string shareImage{};
    // A picture in the pack for the window's icon; "" none.
    std::string windowIcon{};
    // The font of the desktop's own short notices over the game ("picture saved in ...").
    std::string noticeFont{};
    // The short name of the settings directory under the XDG config directory and of the
    // pictures saved ("roselune"); empty: nothing is remembered.
    std::string settingsName{};
};

using AppFactory = std::function<std::unique_ptr<Application>()>;

}  // namespace petal
