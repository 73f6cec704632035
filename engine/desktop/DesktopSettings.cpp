#include "engine/desktop/DesktopSettings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/desktop/WebAddress.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxBytes = 64 * 1024;

bool parseInt(std::string_view s, int& out, int lo, int hi) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

bool parseSwitch(std::string_view s, bool& out) {
    if (s == "on") return out = true, true;
    if (s == "off") return out = false, true;
    return false;
}

bool parsePair(std::string_view s, char separator, int& a, int& b, int lo, int hi) {
    const size_t at = s.find(separator);
    return at != std::string_view::npos && parseInt(s.substr(0, at), a, lo, hi) &&
           parseInt(s.substr(at + 1), b, lo, hi);
}

// One line into the settings; false when the line is damaged.
bool readLine(std::string_view line, DesktopSettings& s, std::string& why) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        why = "not key=value";
        return false;
    }
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "sound") {
        if (parseSwitch(value, s.soundOn)) return true;
        why = "sound wants on or off";
    } else if (key == "fullscreen") {
        if (parseSwitch(value, s.fullscreen)) return true;
        why = "fullscreen wants on or off";
    } else if (key == "window") {
        if (parsePair(value, 'x', s.windowWidth, s.windowHeight, 16, 16384)) return true;
        why = "window wants WIDTHxHEIGHT (16..16384)";
    } else if (key == "position") {
        int x = 0, y = 0;
        if (parsePair(value, ',', x, y, -65536, 65536)) {
            s.position = {x, y};
            return true;
        }
        why = "position wants X,Y";
    } else if (key == "more-apps-url") {
        if (value.empty() || isWebAddress(value)) {
            s.moreAppsUrl = std::string(value);
            return true;
        }
        why = "more-apps-url wants an http:// or https:// address";
    } else {
        return true;
    }
    return false;
}

}  // namespace

std::string settingsFilePath(const XdgDirs& xdg, const std::string& name) {
    const std::string config = xdg.configHome();
    return config.empty() || name.empty() ? std::string() : config + "/" + name + "/settings.ini";
}

SettingsFile readSettings(const std::string& path, DesktopSettings& out, std::string& why) {
    out = DesktopSettings{};
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return SettingsFile::Missing;
    std::string text;
    if (!FileUtils::readRegularFile(path, kMaxBytes, text, why)) return SettingsFile::Damaged;
    DesktopSettings read;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!readLine(line, read, why)) {
            why = "line " + std::to_string(number) + ": " + why;
            return SettingsFile::Damaged;
        }
    }
    out = read;
    return SettingsFile::Read;
}

bool writeSettings(const std::string& path, const DesktopSettings& s, std::string& why) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ostringstream text;
    text << "# The game's desktop settings, written when it closes.\n"
         << "sound=" << (s.soundOn ? "on" : "off") << "\n"
         << "fullscreen=" << (s.fullscreen ? "on" : "off") << "\n";
    if (s.windowWidth > 0 && s.windowHeight > 0)
        text << "window=" << s.windowWidth << "x" << s.windowHeight << "\n";
    if (s.position) text << "position=" << s.position->first << "," << s.position->second << "\n";
    text << "# The page \"More apps\" opens in the web browser (http:// or https://).\n"
         << "more-apps-url=" << s.moreAppsUrl << "\n";
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out) {
            why = std::strerror(errno);
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        why = ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

DesktopSettings loadSettings(const std::string& path, std::string& complaint) {
    DesktopSettings s;
    std::string why;
    complaint.clear();
    if (readSettings(path, s, why) == SettingsFile::Damaged) {
        std::error_code ec;
        fs::rename(path, path + ".bad", ec);
        complaint = "ignoring the damaged " + path + " (" + why + "); the defaults are used" +
                    (ec ? std::string() : ", the old file kept as " + path + ".bad");
    }
    return s;
}

}  // namespace petal
