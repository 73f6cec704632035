#pragma once
// The desktop main loop: one SDL window, the mouse as the one touch, Escape/Backspace as back,
// focus and minimising as background/foreground, F11 full screen, F12 screenshots.
#include <chrono>
#include <string>

#include "engine/desktop/CommandLine.h"
#include "engine/platform/AppInfo.h"

namespace petal {

// Returns the exit status: 0 when the game ended normally, 1 when there is no display or the
// window cannot be made (the reason is printed in one line, pointing to --headless) or the
// journal could not be written, 128 + the signal when SIGTERM, SIGINT or SIGHUP ended it.
int runDesktop(const LaunchOptions& options, const AppInfo& info, const AppFactory& makeApp);

// An F12 screenshot's file name: local time to the millisecond and the run's running count, so
// no two shots of one run share a name however fast they come.
std::string screenshotFileName(std::chrono::system_clock::time_point when, unsigned counter);

}  // namespace petal
