// The program's entry in a browser page, and under node: the command line (the page's address
// gives it) picks the page's canvas or the headless runner.
#include <cstdio>
#include <string>

#include "engine/desktop/CommandLine.h"
#include "engine/desktop/Launcher.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/web/WebLoop.h"

namespace petal {

int runMain(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp) {
    LaunchOptions options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error) || !checkLaunchPaths(options, info, error)) {
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), error.c_str());
        return 2;
    }
    if (options.autoplay && !info.autoplayer) {
        std::fprintf(stderr, "%s: this program has no autoplay\n", info.name.c_str());
        return 2;
    }
    if (!options.headless) return runWeb(options, info, makeApp);
    // Under node: the same headless run as the desktop's, without pixels.
    HeadlessArgs a;
    a.seed = options.seed;
    a.dataDir = options.dataDir;
    a.assetDirs = {options.assetDir.empty() ? info.defaultAssetDir : options.assetDir};
    a.scriptFile = options.scriptFile;
    a.journalFile = options.journalFile;
    a.seconds = options.seconds;
    a.windowSize = options.windowWidth > 0 ? Size(float(options.windowWidth), float(options.windowHeight))
                                           : options.canvas();
    a.logToStderr = true;
    if (options.autoplay) a.autoplayer = info.autoplayer;
    // node's files are the program's own, so a journal is read as --journal /dev/stdout; the
    // autoplayer's lines go beside the log, on stderr.
    a.autoplayPrint = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return runHeadless(a, makeApp);
}

}  // namespace petal
