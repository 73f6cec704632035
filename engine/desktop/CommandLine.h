#pragma once
// The program's command line, parsed into options for the desktop loop or the headless runner.
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace petal {

struct AppInfo;

struct LaunchOptions {
    bool headless = false, help = false, version = false;
    bool landscape = false, fullscreen = false;
    bool autoplay = false;
    bool verbose = false;       // debug lines on the terminal too
    std::string moreAppsUrl;    // --more-apps-url: the page "More apps" opens (http or https)
    std::string autoplayShots;  // --autoplay-shots DIR: one picture per screen and a contact sheet
    uint64_t seed = 0x5eed;
    std::string dataDir, assetDir, scriptFile, journalFile;
    double seconds = 0;   // headless: game time to play without a script; desktop: quit after it (0: never)
    int windowWidth = 0;  // --window WxH; 0: fit the canvas to the screen
    int windowHeight = 0;

    // The design canvas the window's shape chooses: portrait unless --landscape.
    Size canvas() const { return landscape ? Size(1024, 768) : Size(768, 1024); }
};

// Accepts "--name value" and "--name=value". False, with a message, on an unknown option or a
// bad value.
bool parseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
std::string usageText(const AppInfo& info);
// The paths given are checked before anything starts: the asset directory must exist, hold
// files and have every file the application names as its pack's own; a script must be a file;
// a journal or data directory must not be the wrong kind of thing. False with a one-line reason.
bool checkLaunchPaths(const LaunchOptions& options, const AppInfo& info, std::string& error);

}  // namespace petal
