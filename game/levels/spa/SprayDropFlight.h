#pragma once
// A shower drop's whole flight as one action: the arc down and to the left (turning upright,
// growing and fading to 100), the splash (fading out as it bursts), the splash's mark on the
// face, a short wait and the drop's removal. Each stage is worked out from its start values
// and its own clock, with the engine's own arithmetic, so the drop passes through exactly the
// states the chain [spawn [jump-by, rotate-to 0, scale-to, fade-to 100], spawn [fade-to 0,
// scale-to], call, fade-to 0, remove-self] gives, frame for frame; one action instead of a
// dozen matters with some 350 drops in the air, and so does stepping them together, as one
// group (each drop still runs its own flight).
#include <functional>

#include "engine/actions/ActionGroup.h"
#include "engine/base/Geometry.h"

struct SprayDropPath {
    float fall = 0;   // seconds of the arc
    petal::Vec2 by;   // where the arc ends, from where it starts
    float arc = 0;    // the arc's height
    float grow = 0;   // the scale it lands at
    float burst = 0;  // the scale the splash bursts to
};

class SprayDropFlight final : public petal::GroupedAction {
public:
    using OnSplash = std::function<void(petal::Vec2)>;
    // `splash` is called with the drop's position as it splashes (the spa marks the face there).
    SprayDropFlight(const SprayDropPath& path, OnSplash splash)
        : GroupedAction(&petal::ActionGroupOf<SprayDropFlight>::make),
          path_(path),
          splash_(std::move(splash)) {}
    void start(petal::Node* target) override;
    double advance(double dt) override;
    void stop() override { stopped_ = true; }
    double span() const override;
    std::unique_ptr<petal::Action> clone() const override;

    static constexpr float kSplash = 0.1f;  // the splash's fade and burst
    static constexpr float kFade = 0.2f;    // the wait, faded out, after the mark

private:
    enum class Stage { Fall, Splash, Fade };
    void fall(petal::Node& drop, float t);
    void burst(petal::Node& drop, float t);
    // The ends of the stages, each given the time past it, kept out of the frames between.
    [[gnu::noinline]] double afterLanding(double remaining);
    [[gnu::noinline]] double afterSplash(double remaining);
    [[gnu::noinline]] double afterFade(double left);
    SprayDropPath path_;
    OnSplash splash_;
    Stage stage_ = Stage::Fall;
    bool stopped_ = false;
    double elapsed_ = 0;  // in the current stage
    // Start values of the stage under way (the fall's turn ends at 0).
    petal::Vec2 from_, previous_;
    float turnFrom_ = 0, scaleFromX_ = 0, scaleFromY_ = 0;
    uint8_t opacityFrom_ = 0;
};

// The shower's drops are stepped as one group (instantiated beside the flight's advance).
extern template class petal::ActionGroupOf<SprayDropFlight>;
