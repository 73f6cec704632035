// The program's entry on the desktop: the command line picks the SDL window or the headless
// runner (with offscreen pixels for screenshots). Nothing here calls SDL: the backends are
// asked for only when a window or a screenshot needs them (DesktopBackends.h).
#include "engine/desktop/Launcher.h"

#include <cstdio>

#include "engine/desktop/AssetPackSearch.h"
#include "engine/desktop/CommandLine.h"
#include "engine/desktop/DesktopBackends.h"
#include "engine/desktop/DesktopLoop.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/desktop/WindowSize.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace petal {

namespace {

constexpr float kHeadlessMaxSide = 4096.f;  // pixels; a larger request would only cost memory

HeadlessArgs headlessArgs(const LaunchOptions& o, const AppInfo& info, DesktopBackendsSource backends) {
    HeadlessArgs a;
    a.seed = o.seed;
    a.dataDir = o.dataDir;  // empty: a fresh temporary directory, so runs repeat exactly
    a.assetDirs = {o.assetDir};
    a.scriptFile = o.scriptFile;
    a.journalFile = o.journalFile;
    a.seconds = o.seconds;
    // The pictures are the window a player would see: the application's shape, or the size asked
    // for, kept within what a screen could show.
    a.windowSize = o.windowWidth > 0 ? capKeepingShape(Size(float(o.windowWidth), float(o.windowHeight)),
                                                       Size(kHeadlessMaxSide, kHeadlessMaxSide))
                                     : defaultWindowSize(o, info);
    a.logToStderr = true;
    a.debugToStderr = o.verbose;
    if (o.autoplay) a.autoplayer = info.autoplayer;
    a.autoplayShots = o.autoplayShots;
    const Size size = a.windowSize;
    a.makeRenderer = [size, backends]() -> std::unique_ptr<RenderBackend> {
        std::string error;
        const DesktopBackends* desktop = backends(&error);
        std::unique_ptr<RenderBackend> r = desktop ? desktop->makeOffscreen(size, &error) : nullptr;
        if (!r) std::fprintf(stderr, "headless: %s; screenshots are off\n", error.c_str());
        return r;
    };
    return a;
}

}  // namespace

int runMainWith(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp,
                DesktopBackendsSource backends) {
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
    if (options.assetDir.empty()) options.assetDir = info.defaultAssetDir;
    if (options.assetDir.empty() && (!info.assetPackName.empty() || !info.assetPackNearProgram.empty())) {
        const XdgDirs xdg(processEnvironment());
        options.assetDir = findAssetPack(assetPackCandidates(programDirectory(), info, xdg), info, error);
        if (options.assetDir.empty()) {
            std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
            return 1;
        }
    }
    if (!checkLaunchPaths(options, info, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    StopSignals stopSignals;
    if (options.autoplay && !info.autoplayer) {
        std::fprintf(stderr, "%s: this program has no autoplay\n", info.name.c_str());
        return 2;
    }
    if (options.headless) return runHeadless(headlessArgs(options, info, backends), makeApp);
    const DesktopBackends* desktop = backends(&error);
    if (!desktop) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 1;
    }
    return desktop->runDesktop(options, info, makeApp);
}

}  // namespace petal
