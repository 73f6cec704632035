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

Loaded load() {
    Loaded out;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path beside = ec ? std::filesystem::path() : self.parent_path() / kDesktopModule;
    // Bound now, so a module that does not fit the program says so here and not mid-game.
    const bool besideExists = !beside.empty() && std::filesystem::exists(beside, ec);
    void* module = dlopen(besideExists ? beside.c_str() : kDesktopModule, RTLD_NOW);
    if (!module) {
        const char* why = dlerror();
        out.error = "cannot load the desktop module " + (besideExists ? beside.string() : kDesktopModule) +
                    ": " + (why ? why : "unknown error");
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
