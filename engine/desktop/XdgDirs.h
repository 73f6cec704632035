#pragma once
// The per-user and system directories of the XDG base directory and user directory rules,
// read from an environment given as a lookup, so tests need not change the process's own.
#include <functional>
#include <string>
#include <vector>

namespace petal {

// The value of an environment variable, or null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;
EnvLookup processEnvironment();

struct XdgDirs {
    explicit XdgDirs(EnvLookup env);
    // $XDG_DATA_HOME, else ~/.local/share; "" when neither can be made absolute.
    std::string dataHome() const;
    // $XDG_DATA_DIRS (relative entries dropped), else /usr/local/share and /usr/share.
    std::vector<std::string> dataDirs() const;
    // $XDG_CONFIG_HOME, else ~/.config; "" when neither can be made absolute.
    std::string configHome() const;
    // The pictures directory of user-dirs.dirs in the config home, else ~/Pictures.
    std::string picturesDir() const;

private:
    std::string absoluteOr(const char* variable, const char* underHome) const;
    std::string home() const;
    EnvLookup env_;
};

}  // namespace petal
