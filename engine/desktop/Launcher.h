#pragma once
// The program's entry: parses the command line and runs the application on the desktop
// (SDL window) or headless (virtual clock, input script, dump and journal).
//   --headless  --seed N  --data-dir DIR  --assets DIR  --script FILE  --journal FILE
//   --autoplay  --autoplay-shots DIR  --landscape  --window WxH  --fullscreen  --seconds S  --help  --version
// Exit status: 0 normally, 1 when a file or directory it was given (or the display) cannot be
// used (or the journal could not be written), 2 for a bad option or script line, 3 when the
// autoplay got stuck, 128 + the signal after SIGTERM, SIGINT or SIGHUP.
#include "engine/platform/AppInfo.h"

namespace petal {

int runMain(int argc, char** argv, const AppInfo& info, const AppFactory& makeApp);

}  // namespace petal
