#include "engine/desktop/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/desktop/WebAddress.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace {

bool parseUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out) && out >= 0;
}

bool parseWindow(const std::string& s, int& w, int& h) {
    const size_t x = s.find_first_of("xX");
    uint64_t a = 0, b = 0;
    if (x == std::string::npos || !parseUnsigned(s.substr(0, x), a) || !parseUnsigned(s.substr(x + 1), b))
        return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool inlineValue = false;
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        auto takeValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            if (!flag(out.headless)) return false;
        } else if (arg == "--help" || arg == "-h") {
            if (!flag(out.help)) return false;
        } else if (arg == "--version") {
            if (!flag(out.version)) return false;
        } else if (arg == "--landscape") {
            if (!flag(out.landscape)) return false;
        } else if (arg == "--fullscreen") {
            if (!flag(out.fullscreen)) return false;
        } else if (arg == "--autoplay") {
            if (!flag(out.autoplay)) return false;
        } else if (arg == "--verbose") {
            if (!flag(out.verbose)) return false;
        } else if (arg == "--more-apps-url") {
            if (!takeValue()) return false;
            if (!isWebAddress(value)) {
                error = "--more-apps-url wants an http:// or https:// address, not '" + value + "'";
                return false;
            }
            out.moreAppsUrl = value;
        } else if (arg == "--seed") {
            if (!takeValue()) return false;
            if (!parseUnsigned(value, out.seed)) {
                error = "--seed wants a whole number, not '" + value + "'";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!takeValue()) return false;
            if (!parseSeconds(value, out.seconds) || out.seconds > kMaxRunSeconds) {
                error = "--seconds wants a number of seconds from 0 to " +
                        std::to_string(int(kMaxRunSeconds)) + ", not '" + value + "'";
                return false;
            }
        } else if (arg == "--window") {
            if (!takeValue()) return false;
            if (!parseWindow(value, out.windowWidth, out.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT (16..16384), not '" + value + "'";
                return false;
            }
        } else if (arg == "--autoplay-shots") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = arg + " needs a value";
                return false;
            }
            out.autoplayShots = value;
            out.autoplay = true;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--script" || arg == "--journal") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = arg + " needs a value";
                return false;
            }
            std::string& target = arg == "--data-dir" ? out.dataDir
                                  : arg == "--assets" ? out.assetDir
                                  : arg == "--script" ? out.scriptFile
                                                      : out.journalFile;
            target = value;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (out.autoplay && !out.scriptFile.empty()) {
        error = "--autoplay and --script both want to play; choose one";
        return false;
    }
    return true;
}

namespace {

bool checkAssetDir(const std::string& assets, const AppInfo& info, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(assets, ec);
    if (!fs::exists(st)) {
        error = "asset directory " + assets + " does not exist (give the pack's directory with --assets DIR)";
        return false;
    }
    if (!fs::is_directory(st)) {
        error = "asset directory " + assets + " is not a directory";
        return false;
    }
    if (fs::is_empty(assets, ec) || ec) {
        error = "asset directory " + assets + " is empty or cannot be read";
        return false;
    }
    std::vector<std::string> lacking;
    for (const std::string& name : info.requiredAssets)
        if (!fs::is_regular_file(assets + "/" + name, ec)) lacking.push_back(name);
    if (!lacking.empty()) {
        error = "asset directory " + assets + " is not the game's asset pack: it lacks " + lacking.front();
        if (lacking.size() > 1) error += " and " + std::to_string(lacking.size() - 1) + " more";
        return false;
    }
    return true;
}

}  // namespace

bool checkLaunchPaths(const LaunchOptions& o, const AppInfo& info, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A program that ships no asset pack names none and is given none.
    const std::string assets = o.assetDir.empty() ? info.defaultAssetDir : o.assetDir;

    if (!assets.empty() && !checkAssetDir(assets, info, error)) return false;
    if (!o.scriptFile.empty() && !fs::is_regular_file(o.scriptFile, ec)) {
        error =
            "script " + o.scriptFile + (fs::exists(o.scriptFile, ec) ? " is not a file" : " does not exist");
        return false;
    }
    if (!o.journalFile.empty() && fs::is_directory(o.journalFile, ec)) {
        error = "journal " + o.journalFile + " is a directory";
        return false;
    }
    if (!o.dataDir.empty() && fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec)) {
        error = "data directory " + o.dataDir + " is not a directory";
        return false;
    }
    // A headless run without one plays in a fresh temporary directory; a window saves in the
    // per-user one, which is made now so that a failure is told with its real cause.
    std::string why, data = o.dataDir;
    if (data.empty() && !o.headless) {
        data = FileUtils::defaultWritableDir(info.name, &why);
        if (data.empty()) {
            error = "no data directory: " + why + " (give one with --data-dir DIR)";
            return false;
        }
    }
    if (!data.empty() && !FileUtils::makeDirectories(data, why)) {
        error = "cannot make data directory " + data + ": " + why;
        return false;
    }
    return true;
}

std::string usageText(const AppInfo& info) {
    return "Usage: " + info.name +
           " [options]\n"
           "  --landscape        a 1024x768 canvas (the default is portrait, 768x1024)\n"
           "  --window WxH       window size in pixels (default: the game's own shape, scaled to fit the "
           "screen;\n"
           "                     at most the display, keeping its proportions)\n"
           "  --fullscreen       start full screen (F11 toggles it)\n"
           "  --assets DIR       asset directory (default: " +
           (info.defaultAssetDir.empty()
                ? std::string("found beside the program, else in the XDG data directories")
                : info.defaultAssetDir) +
           ")\n"
           "  --data-dir DIR     writable directory (default: the per-user data directory;\n"
           "                     headless runs use a fresh temporary one)\n"
           "  --journal FILE     write what happens as JSON lines\n"
           "  --seconds S        headless: game time to play without a script; desktop: quit after S "
           "seconds\n"
           "  --headless         no window: a virtual clock driven by a script\n"
           "  --script FILE      headless input script (wait, tap, press, move, release, back, dump, shot)\n"
           "  --seed N           random seed\n"
           "  --autoplay         the game plays itself from launch to the end of the story, one line a "
           "screen;\n"
           "                     exit status 0 when done, 3 when stuck (its last line says where)\n"
           "  --autoplay-shots DIR  with --autoplay: one picture per screen and contact-sheet.png in DIR\n"
           "  --verbose          the game's debug lines (touches, host calls) on the terminal too\n"
           "  --more-apps-url URL  the page \"More apps\" opens in the web browser\n"
           "  --help, --version\n"
           "Keys: Escape or Backspace = back, F11 = full screen, F12 = screenshot.\n";
}

}  // namespace petal
