#include "engine/desktop/FrameStep.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/core/Engine.h"
#include "engine/desktop/LateAudioBackend.h"
#include "engine/desktop/SdlRenderBackend.h"

namespace petal {

namespace {
constexpr double kMaxFrameStep = 0.1;  // a stall (drag, breakpoint) never jumps the clock further
}

FrameStep::FrameStep(Engine& engine, SdlRenderBackend& renderer, LateAudioBackend& audio,
                     std::unique_ptr<AutoplayDriver> autoplay, double seconds)
    : engine_(engine), renderer_(renderer), audio_(audio), autoplay_(std::move(autoplay)), seconds_(seconds) {
    last_ = now();
}

FrameStep::~FrameStep() = default;

double FrameStep::now() const {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

bool FrameStep::step() {
    if (engine_.director().isEnded()) return false;
    started_ = now();
    const double measured = started_ - last_;
    last_ = started_;
    wallClock_ += measured;
    if (autoplay_) autoplay_->beforeFrame();
    engine_.frame(std::min(measured, kMaxFrameStep));
    if (autoplay_) {
        autoplay_->afterFrame();
        if (autoplay_->finished()) {
            status_ = autoplay_->status();
            engine_.director().end();
        }
    }
    if (onFrameDrawn) onFrameDrawn();
    renderer_.swapNow();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        engine_.log().debug("desktop", "first frame shown");
        // The device opens now, so the first frame does not wait for it.
        if (const std::string audioError = audio_.open(); !audioError.empty())
            engine_.log().write("desktop", audioError + "; playing silently");
        if (!audio_.refusedMusic().empty())
            engine_.log().write(
                "audio", "cannot play " + std::filesystem::path(audio_.refusedMusic()).filename().string());
    }
    if (seconds_ > 0 && wallClock_ >= seconds_) engine_.director().end();
    return !engine_.director().isEnded();
}

double FrameStep::timeToNextFrame() const {
    return std::max(0.0, engine_.director().animationInterval() - (now() - started_));
}

}  // namespace petal
