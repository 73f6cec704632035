// The program's entry on the desktop: the command line picks the SDL window or the headless
// runner (with offscreen pixels for screenshots).
#include "engine/platform/Launcher.h"

#include <SDL.h>

#include <cstdio>

#include "engine/platform/StopSignals.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/platform/desktop/DesktopLoop.h"
#include "engine/platform/desktop/SdlRenderBackend.h"
#include "engine/platform/desktop/WindowSize.h"
#include "engine/platform/headless/HeadlessRunner.h"

namespace petal {

namespace {

constexpr float kHeadlessMaxSide = 4096.f;  // pixels; a larger request would only cost memory

HeadlessArgs headlessArgs(const LaunchOptions& o, const AppInfo& info) {
    HeadlessArgs a;
    a.seed = o.seed;
    a.dataDir = o.dataDir;  // empty: a fresh temporary directory, so runs repeat exactly
    a.assetDirs = {o.assetDir.empty() ? info.defaultAssetDir : o.assetDir};
    a.scriptFile = o.scriptFile;
    a.journalFile = o.journalFile;
    a.seconds = o.seconds;
    // The pictures are the window a player would see: the application's shape, or the size asked
    // for, kept within what a screen could show.
    a.windowSize = o.windowWidth > 0 ? capKeepingShape(Size(float(o.windowWidth), float(o.windowHeight)),
                                                       Size(kHeadlessMaxSide, kHeadlessMaxSide))
                                     : defaultWindowSize(o, info);
    a.logToStderr = true;
    if (o.autoplay) a.autoplayer = info.autoplayer;
    a.autoplayShots = o.autoplayShots;
    const Size size = a.windowSize;
    a.makeRenderer = [size]() -> std::unique_ptr<RenderBackend> {
        std::string error;
        std::unique_ptr<SdlRenderBackend> r = SdlRenderBackend::createOffscreen(size, &error);
        if (!r) std::fprintf(stderr, "headless: %s; screenshots are off\n", error.c_str());
        return r;
    };
    return a;
}

}  // namespace

int runMain(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp) {
    LaunchOptions options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s (try --help)\n", info.name.c_str(), error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(info).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", info.name.c_str(), info.version.c_str());
        return 0;
    }
    if (!checkLaunchPaths(options, info, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    // SDL would turn both signals into a quit event that only a window's loop reads; the game
    // handles them itself, the same way with or without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StopSignals stopSignals;
    if (options.autoplay && !info.autoplayer) {
        std::fprintf(stderr, "%s: this program has no autoplay\n", info.name.c_str());
        return 2;
    }
    if (options.headless) return runHeadless(headlessArgs(options, info), makeApp);
    return runDesktop(options, info, makeApp);
}

}  // namespace petal
