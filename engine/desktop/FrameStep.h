#pragma once
// One frame of a windowed run, the same in the desktop loop and in the browser's main loop:
// it measures the time since the last frame, steps the engine and the autoplayer, lets the
// caller look at the drawn frame (screenshots), presents it, and opens the audio device after
// the first frame is shown. It never waits: the caller holds the frame rate. As each screen
// gives way to the next, a debug line tells its frames a second and what a frame's work took
// (the rate it could reach uncapped).
#include <functional>
#include <memory>
#include <string>

#include "engine/desktop/CommandLine.h"

namespace petal {

class AutoplayDriver;
class Engine;
class LateAudioBackend;
class SdlRenderBackend;

class FrameStep {
public:
    // `autoplay` may be null. `seconds` > 0 ends the run after that much wall-clock time.
    FrameStep(Engine& engine, SdlRenderBackend& renderer, LateAudioBackend& audio,
              std::unique_ptr<AutoplayDriver> autoplay, double seconds);
    ~FrameStep();

    // Steps one frame. Returns false once the run is over: the director ended, the autoplayer
    // finished, or the time ran out.
    bool step();
    // Seconds left of the frame interval the director asks for, after the last step's work.
    double timeToNextFrame() const;
    // The autoplayer's status once it finished; 0 otherwise.
    int status() const { return status_; }

    // Called after the frame is drawn and before it is presented.
    std::function<void()> onFrameDrawn;

private:
    double now() const;
    // Counts the frame just stepped towards the running screen's figures; a new screen first
    // writes the last one's.
    void tally(double work);
    void writeScreenFigures();

    Engine& engine_;
    SdlRenderBackend& renderer_;
    LateAudioBackend& audio_;
    std::unique_ptr<AutoplayDriver> autoplay_;
    double seconds_;
    double last_ = 0, started_ = 0, wallClock_ = 0;
    int status_ = 0;
    bool firstFrameShown_ = false;
    const void* screenScene_ = nullptr;
    std::string screenName_;
    int screenFrames_ = 0;
    double screenStarted_ = 0, screenWork_ = 0;
};

}  // namespace petal
