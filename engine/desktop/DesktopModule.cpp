// Loads the desktop backends from their module, once, at the first window or screenshot.
#include <dlfcn.h>

#include <filesystem>

#include "engine/desktop/DesktopBackends.h"

namespace petal {

namespace {

struct Loaded {
    const DesktopBackends* backends = nullptr;
    std::string error;
};

// Beside the program (the build tree), then in its private library directory (an installed
// copy), then on the library path.
std::filesystem::path modulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kDesktopModule;
    for (const std::filesystem::path& dir :
         {self.parent_path(), self.parent_path() / PETAL_DESKTOP_MODULE_NEAR_PROGRAM}) {
        const std::filesystem::path candidate = (dir / kDesktopModule).lexically_normal();
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return kDesktopModule;
}

Loaded load() {
    Loaded out;
    const std::filesystem::path path = modulePath();
    // Bound now, so a module that does not fit the program says so here and not mid-game.
    void* module = dlopen(path.c_str(), RTLD_NOW);
    if (!module) {
        const char* why = dlerror();
        out.error = "cannot load the desktop module " + path.string() + ": " + (why ? why : "unknown error");
        return out;
    }
    using Entry = const DesktopBackends* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "petal_desktop_backends"));
    out.backends = entry ? entry() : nullptr;
    if (!out.backends) out.error = std::string("the desktop module ") + kDesktopModule + " has no backends";
    return out;
}

}  // namespace

const DesktopBackends* loadedDesktopBackends(std::string* error) {
    static const Loaded loaded = load();  // the module stays for the process
    if (!loaded.backends && error) *error = loaded.error;
    return loaded.backends;
}

}  // namespace petal
