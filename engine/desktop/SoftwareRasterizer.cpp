#include "engine/desktop/SoftwareRasterizer.h"

#include <SDL.h>

#include <cstdlib>

namespace petal {

namespace {
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";
}

SoftwareRasterizerThreads::SoftwareRasterizerThreads() {
    if (std::getenv(kThreadsVariable)) return;
    asked_ = setenv(kThreadsVariable, std::to_string(kSoftwareRasterizerThreads).c_str(), 0) == 0;
}

SoftwareRasterizerThreads::~SoftwareRasterizerThreads() {
    if (asked_) unsetenv(kThreadsVariable);
}

bool isSoftwareRasterizer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

std::string currentGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

std::string softwareRasterizerNote(const std::string& glRenderer, const SoftwareRasterizerThreads& threads) {
    if (!isSoftwareRasterizer(glRenderer)) return "";
    if (glRenderer.find("llvmpipe") == std::string::npos) return "software rasteriser " + glRenderer;
    const char* chosen = std::getenv(kThreadsVariable);
    if (threads.asked() || !chosen)
        return "software rasteriser " + glRenderer + ", " + std::to_string(kSoftwareRasterizerThreads) +
               " threads (set " + kThreadsVariable + " to choose)";
    return "software rasteriser " + glRenderer + ", " + kThreadsVariable + "=" + chosen;
}

}  // namespace petal
