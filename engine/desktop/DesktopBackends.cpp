// The desktop backends linked in: SDL's window, renderer, text and audio.
#include "engine/desktop/DesktopBackends.h"

#include <SDL.h>

#include "engine/desktop/DesktopLoop.h"
#include "engine/desktop/Launcher.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/desktop/SoftwareRasterizer.h"

namespace petal {

namespace {

// SDL would turn SIGINT and SIGTERM into a quit event that only a window's loop reads; the
// game handles them itself, the same way with or without a window.
void leaveSignalsToTheGame() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

int runWindow(const LaunchOptions& options, const AppInfo& info, const AppFactory& makeApp) {
    leaveSignalsToTheGame();
    return runDesktop(options, info, makeApp);
}

std::unique_ptr<RenderBackend> makeOffscreen(Size size, std::string* error) {
    leaveSignalsToTheGame();
    const SoftwareRasterizerThreads threads;
    return SdlRenderBackend::createOffscreen(size, error);
}

constexpr DesktopBackends kBackends{runWindow, makeOffscreen};

}  // namespace

const DesktopBackends* linkedDesktopBackends(std::string*) { return &kBackends; }

int runMain(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp) {
    return runMainWith(argc, argv, info, makeApp, linkedDesktopBackends);
}

}  // namespace petal

extern "C" const petal::DesktopBackends* petal_desktop_backends() { return &petal::kBackends; }
