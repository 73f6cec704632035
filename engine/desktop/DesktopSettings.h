#pragma once
// What the desktop remembers between runs, in a small text file under the XDG config
// directory (<config>/<name>/settings.ini), apart from the game's own store:
//   sound=on|off  fullscreen=on|off  window=WIDTHxHEIGHT  position=X,Y  more-apps-url=https://...
// One key=value a line; '#' starts a comment line. Written when the game closes.
#include <optional>
#include <string>

#include "engine/desktop/XdgDirs.h"

namespace petal {

struct DesktopSettings {
    bool soundOn = true;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;  // 0 by 0: none remembered
    std::optional<std::pair<int, int>> position;
    std::string moreAppsUrl;  // set by hand; "" none

    bool operator==(const DesktopSettings&) const = default;
};

std::string settingsFilePath(const XdgDirs& xdg, const std::string& name);

enum class SettingsFile { Missing, Read, Damaged };

// Reads the file into out. A missing file leaves the defaults; a damaged one (a line that is
// not key=value, a value out of place, a file too large or unreadable) leaves the defaults too,
// with why saying what and where. Unknown keys are passed over, for files of later versions.
SettingsFile readSettings(const std::string& path, DesktopSettings& out, std::string& why);

// Writes the file whole (a temporary beside it, then renamed), making its directory.
bool writeSettings(const std::string& path, const DesktopSettings& settings, std::string& why);

// Reads the file at start. A damaged file is moved aside to PATH.bad and the defaults are used;
// complaint is then the one line to log (the log may not exist yet), else "".
DesktopSettings loadSettings(const std::string& path, std::string& complaint);

}  // namespace petal
