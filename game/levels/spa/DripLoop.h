#pragma once
// A checkpoint drop's drip, for ever, as one action: placed at its checkpoint, it waits, swells
// while it fades in, then slides down while it fades out, and starts over. Each stage is worked
// out from its start values on its own clock, with the engine's arithmetic, so the drop passes
// through exactly the states of repeat-for-ever [place, delay, spawn [scale-to, fade-to 255],
// spawn [move-by, fade-to 0]], frame for frame; the spa keeps 23 of them going all level,
// stepped together as one group.
#include "engine/actions/ActionGroup.h"
#include "engine/base/Geometry.h"

struct DripPath {
    petal::Vec2 at;     // the checkpoint, where each round starts
    float wait = 0;     // seconds before it swells
    float swellTo = 0;  // the scale it swells to
    float swell = 0;    // seconds of the swell (and its fade in)
    float slide = 0;    // seconds of the slide down
    float fadeOut = 0;  // seconds of the fade out, which starts with the slide
    float fall = 0;     // how far it slides down
};

class DripLoop final : public petal::GroupedAction {
public:
    explicit DripLoop(const DripPath& path)
        : GroupedAction(&petal::ActionGroupOf<DripLoop>::make), path_(path) {}
    void start(petal::Node* target) override;
    double advance(double dt) override;
    void stop() override { stopped_ = true; }
    std::unique_ptr<petal::Action> clone() const override { return std::make_unique<DripLoop>(path_); }

private:
    enum class Stage { Place, Wait, Swell, Slide };
    // Steps the round under way by dt; true when it ended, with the time past its end in *left.
    bool stepRound(double dt, double* left);

    DripPath path_;
    Stage stage_ = Stage::Place;
    bool stopped_ = false;
    double elapsed_ = 0, fadeElapsed_ = 0;  // the slide and its fade keep their own clocks
    bool slid_ = false, faded_ = false;
    // Start values of the stage under way.
    petal::Vec2 from_, previous_;
    float scaleFromX_ = 0, scaleFromY_ = 0;
    uint8_t opacityFrom_ = 0;
};

// Instantiated beside the drip's advance.
extern template class petal::ActionGroupOf<DripLoop>;
