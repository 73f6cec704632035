#include "engine/desktop/XdgDirs.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace petal {

namespace {

// A colon-separated list of absolute directories; relative entries are invalid by the rules.
std::vector<std::string> absoluteEntries(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (entry.starts_with('/')) {
            std::string dir(entry);
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            out.push_back(dir);
        }
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

}  // namespace

EnvLookup processEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

XdgDirs::XdgDirs(EnvLookup env) : env_(std::move(env)) {}

std::string XdgDirs::home() const {
    const char* h = env_("HOME");
    return h && h[0] == '/' ? std::string(h) : std::string();
}

std::string XdgDirs::absoluteOr(const char* variable, const char* underHome) const {
    if (const char* v = env_(variable)) {
        const std::vector<std::string> one = absoluteEntries(v);
        if (!one.empty() && std::string_view(v).find(':') == std::string_view::npos) return one.front();
    }
    const std::string h = home();
    return h.empty() ? std::string() : h + "/" + underHome;
}

std::string XdgDirs::dataHome() const { return absoluteOr("XDG_DATA_HOME", ".local/share"); }
std::string XdgDirs::configHome() const { return absoluteOr("XDG_CONFIG_HOME", ".config"); }

std::vector<std::string> XdgDirs::dataDirs() const {
    const char* v = env_("XDG_DATA_DIRS");
    std::vector<std::string> dirs = absoluteEntries(v ? v : "");
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

std::string XdgDirs::picturesDir() const {
    // user-dirs.dirs holds lines XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path in quotes;
    // $HOME is the only substitution the format allows.
    const std::string h = home();
    const std::string config = configHome();
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        const std::string key = "XDG_PICTURES_DIR=\"";
        while (std::getline(in, line)) {
            if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            if (value.starts_with("$HOME")) {
                if (h.empty()) continue;
                value = h + value.substr(5);
            }
            // "$HOME/" alone means the directory is disabled; pictures then go home.
            while (value.size() > 1 && value.back() == '/') value.pop_back();
            if (value.starts_with('/') && value != h) return value;
        }
    }
    return h.empty() ? std::string() : h + "/Pictures";
}

}  // namespace petal
