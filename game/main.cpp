// The program's entry: the platform launcher makes the engine, then asks for the one GameApp.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Launcher.h"
#include "game/app/GameApp.h"
#include "game/app/Layout.h"
#include "game/autoplay/StoryPlayer.h"

int main(int argc, char** argv) {
    // The canvas is shown whole in any window, stretched back along the axis each screen squeezes
    // (768 x 1024 shown at 3:5); a window of that shape needs no bars. The pack is checked at
    // start for the files the first screens cannot do without.
    const petal::AppInfo info{"Roselune",
                              ROSELUNE_VERSION,
                              PETAL_DEFAULT_ASSET_DIR,
                              {kTallShownWidth, kTallShownHeight},
                              {"splash-screen.png", "music.mp3", "ARLRDBD.ttf"},
                              makeStoryPlayer};
    return petal::runMain(argc, argv, info, [] {
        if (petal::hasEngine()) petal::engine().log().write("main", "creating GameApp");
        return std::unique_ptr<petal::Application>(std::make_unique<GameApp>());
    });
}
