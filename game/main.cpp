// The program's entry: the platform launcher makes the engine, then asks for the one GameApp.
#include <memory>

#include "engine/core/Engine.h"
#if defined(__EMSCRIPTEN__)
#include "engine/desktop/Launcher.h"  // runMain, defined for the browser in engine/web
#else
#include "engine/desktop/DesktopBackends.h"
#endif
#include "game/app/BridgeClass.h"
#include "game/app/GameApp.h"
#include "game/app/Layout.h"
#include "game/autoplay/StoryPlayer.h"

int main(int argc, char** argv) {
    // The canvas is shown whole in any window, stretched back along the axis each screen squeezes
    // (768 x 1024 shown at 3:5); a window of that shape needs no bars. The pack is checked at
    // start for the files the first screens cannot do without. It is looked for
    // beside the program: share/roselune of an installed copy (bin/roselune), or the build
    // tree's assets (game/roselune), then in the XDG data directories.
    petal::AppInfo info {
        "Roselune", ROSELUNE_VERSION,
#if defined(__EMSCRIPTEN__)
            PETAL_DEFAULT_ASSET_DIR,  // the page's preloaded pack
#else
            "",
#endif
            {kTallShownWidth, kTallShownHeight}, {"splash-screen.png", "music.mp3", "ARLRDBD.ttf"},
            makeStoryPlayer
    };
#if !defined(__EMSCRIPTEN__)
    info.assetPackNearProgram = {ROSELUNE_PACK_NEAR_PROGRAM, "../assets"};
#endif
    info.assetPackName = "roselune";
    info.shareImage = kShareImageName;
    info.noticeFont = "ARLRDBD.ttf";
    info.windowIcon = "roselune-icon.png";
    info.settingsName = "roselune";
    const petal::AppFactory makeGame = [] {
        if (petal::hasEngine()) petal::engine().log().debug("main", "creating GameApp");
        return std::unique_ptr<petal::Application>(std::make_unique<GameApp>());
    };
#if defined(__EMSCRIPTEN__)
    return petal::runMain(argc, argv, info, makeGame);
#else
    // The window's backends are loaded only for a window or a screenshot, so a headless run
    // starts without SDL and everything behind it.
    return petal::runMainWith(argc, argv, info, makeGame, petal::loadedDesktopBackends);
#endif
}
