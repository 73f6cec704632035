// The program's entry: the platform launcher makes the engine, then asks for the one GameApp.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/desktop/DesktopBackends.h"
#include "game/app/GameApp.h"
#include "game/autoplay/StoryPlayer.h"

int main(int argc, char** argv) {
    // The canvas is shown whole in any window; one of its own shape (3:4) needs no bars. The pack
    // is checked at start for the files the first screens cannot do without.
    const petal::AppInfo info{"Roselune",
                              ROSELUNE_VERSION,
                              PETAL_DEFAULT_ASSET_DIR,
                              {768.f, 1024.f},
                              {"splash-screen.png", "music.mp3", "ARLRDBD.ttf"},
                              makeStoryPlayer};
    // The window's backends are loaded only for a window or a screenshot, so a headless run
    // starts without SDL and everything behind it.
    return petal::runMainWith(
        argc, argv, info,
        [] {
            if (petal::hasEngine()) petal::engine().log().write("main", "creating GameApp");
            return std::unique_ptr<petal::Application>(std::make_unique<GameApp>());
        },
        petal::loadedDesktopBackends);
}
