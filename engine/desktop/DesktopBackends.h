#pragma once
// The desktop backends as the launcher reaches them, through one table: the window's main
// loop and the offscreen renderer that headless screenshots draw with. A program either links
// them (runMain) or loads them as a module when it first needs them (runMainWith and
// loadedDesktopBackends): a headless run then loads neither SDL nor the libraries SDL_mixer
// and SDL_ttf bring along, whose linking and start-up work cost more than a whole level.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/AppInfo.h"

namespace petal {

struct LaunchOptions;
class RenderBackend;

struct DesktopBackends {
    int (*runDesktop)(const LaunchOptions& options, const AppInfo& info, const AppFactory& makeApp) = nullptr;
    // Null with the reason in *error when no offscreen renderer can be made.
    std::unique_ptr<RenderBackend> (*makeOffscreen)(Size size, std::string* error) = nullptr;
};

// Where the launcher finds the backends: null, with the reason in *error, when it cannot.
using DesktopBackendsSource = const DesktopBackends* (*)(std::string* error);

// The backends linked into the program (with SDL).
const DesktopBackends* linkedDesktopBackends(std::string* error);

// The module file the backends are loaded from: beside the program, else on the library path.
inline constexpr const char* kDesktopModule = "petal-desktop.so";
// The backends of that module, loaded at the first call. The program must export its own
// symbols (the module's engine calls bind to the program's engine, not to copies of it).
const DesktopBackends* loadedDesktopBackends(std::string* error);

// runMain, asking `source` for the backends only when a window or a screenshot needs them.
int runMainWith(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp,
                DesktopBackendsSource source);

}  // namespace petal

// The module's one entry point: its backends.
extern "C" const petal::DesktopBackends* petal_desktop_backends();
