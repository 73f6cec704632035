#pragma once
// Mesa's llvmpipe, the software OpenGL a machine without a GPU (or an Xvfb display) draws
// with, starts one rasteriser thread per core. The game's frames are small: with 15 threads
// the main menu costs about 23 ms of CPU a frame, much of it the threads handing work to each
// other, and with 2 about 15 ms, still without a late frame at 60 fps. So unless the player
// has set LP_NUM_THREADS, the GL driver is opened with 2. Only llvmpipe reads the variable:
// a GPU's driver, softpipe and swrast (which do not thread) are not changed by it.
#include <string>

namespace petal {

// The rasteriser threads asked for when the player has not chosen.
constexpr int kSoftwareRasterizerThreads = 2;

// Alive across the creation of a GL renderer (the driver reads the setting when it opens its
// screen). Taken back afterwards, so programs the game starts inherit nothing of it.
class SoftwareRasterizerThreads {
public:
    SoftwareRasterizerThreads();
    ~SoftwareRasterizerThreads();
    SoftwareRasterizerThreads(const SoftwareRasterizerThreads&) = delete;
    SoftwareRasterizerThreads& operator=(const SoftwareRasterizerThreads&) = delete;
    // False when the player's own LP_NUM_THREADS stands.
    bool asked() const { return asked_; }

private:
    bool asked_ = false;
};

// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool isSoftwareRasterizer(const std::string& glRenderer);

// The current GL context's GL_RENDERER string, or empty when there is none.
std::string currentGlRenderer();

// The line the desktop logs about a software rasteriser, or empty for a GPU: how many
// threads it draws with and who chose them.
std::string softwareRasterizerNote(const std::string& glRenderer, const SoftwareRasterizerThreads& threads);

}  // namespace petal
