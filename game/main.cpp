// The program's entry: the platform launcher makes the engine, then asks for the one GameApp.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Launcher.h"
#include "game/app/GameApp.h"
#include "game/autoplay/StoryPlayer.h"

int main(int argc, char** argv) {
    // Every screen is squeezed to 0.8 along the canvas's long axis for tall phones, so a window
    // of that shape (3:5) shows the pictures unstretched.
    const petal::AppInfo info{"Roselune", ROSELUNE_VERSION, PETAL_DEFAULT_ASSET_DIR, {768.f, 1280.f}, makeStoryPlayer};
    return petal::runMain(argc, argv, info, [] {
        if (petal::hasEngine()) petal::engine().log().write("main", "creating GameApp");
        return std::unique_ptr<petal::Application>(std::make_unique<GameApp>());
    });
}
