#include "engine/desktop/FrameStep.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/core/Engine.h"
#include "engine/desktop/LateAudioBackend.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/scene/Node.h"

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
    tally(now() - started_);
    if (engine_.director().isEnded()) writeScreenFigures();
    return !engine_.director().isEnded();
}

void FrameStep::tally(double work) {
    const Scene* scene = engine_.director().runningScene();
    if (scene != screenScene_) {
        writeScreenFigures();
        screenScene_ = scene;
        screenName_ = scene ? scene->screenName() : std::string("(none)");
        screenFrames_ = 0;
        screenWork_ = 0;
        screenStarted_ = started_;
    }
    ++screenFrames_;
    screenWork_ += work;
}

void FrameStep::writeScreenFigures() {
    const double seconds = last_ - screenStarted_;
    if (screenFrames_ < 2 || seconds <= 0 || screenWork_ <= 0) return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: %d frames in %.2f s, %.1f a second; %.2f ms of work a frame, %.0f a second uncapped",
                  screenName_.c_str(), screenFrames_, seconds, (screenFrames_ - 1) / seconds,
                  screenWork_ * 1e3 / screenFrames_, screenFrames_ / screenWork_);
    engine_.log().debug("frames", line);
    screenFrames_ = 0;
}

double FrameStep::timeToNextFrame() const {
    return std::max(0.0, engine_.director().animationInterval() - (now() - started_));
}

}  // namespace petal
