#pragma once
// The game in a browser page: the SDL window is the page's canvas, sized by the page; the
// browser calls one frame step each animation frame (nothing waits or blocks); the saves live
// in IndexedDB; touch or mouse is the one touch, Escape or Backspace the back key; a hidden tab
// is the background; F12 and the shared picture become downloads; the game's end shows the
// page's end screen.
#include "engine/desktop/CommandLine.h"
#include "engine/platform/AppInfo.h"

namespace petal {

// Returns only when the page cannot start the game (1, the reason logged); otherwise the
// browser's main loop runs the game and the call never comes back.
int runWeb(const LaunchOptions& options, const AppInfo& info, const AppFactory& makeApp);

// Where the page keeps its saves (IndexedDB is mounted there).
inline constexpr const char* kWebSavesDir = "/saves/";

}  // namespace petal
