#include "game/levels/spa/DripLoop.h"

#include <algorithm>

#include "engine/actions/Tween.h"
#include "engine/scene/Node.h"

using namespace petal;

void DripLoop::start(Node* target) {
    Action::start(target);
    stage_ = Stage::Place;
    stopped_ = false;
}

// Rounds follow each other within a frame, each handing the next the time past its end; a
// round that took no time at all leaves the next for the next frame, as a repeat does.
inline double DripLoop::advance(double dt) {
    if (done_ || stopped_) return dt;
    double remaining = dt;
    for (;;) {
        double left = 0;
        if (!stepRound(remaining, &left)) return 0;
        stage_ = Stage::Place;
        if (left >= remaining) return 0;
        remaining = left;
    }
}

inline bool DripLoop::stepRound(double dt, double* leftOver) {
    Node& drop = *target_;
    float t;
    double left;
    double remaining = dt;
    switch (stage_) {
        case Stage::Place:
            drop.setPosition(path_.at);
            stage_ = Stage::Wait;
            elapsed_ = 0;
            [[fallthrough]];
        case Stage::Wait:
            if (!IntervalAction::advanceClock(elapsed_, path_.wait, remaining, t, left)) return false;
            remaining = left;
            stage_ = Stage::Swell;
            elapsed_ = 0;
            scaleFromX_ = drop.scaleX();
            scaleFromY_ = drop.scaleY();
            opacityFrom_ = drop.opacity();
            [[fallthrough]];
        case Stage::Swell: {
            const bool swollen = IntervalAction::advanceClock(elapsed_, path_.swell, remaining, t, left);
            drop.setScale(tween::lerp(scaleFromX_, path_.swellTo, t),
                          tween::lerp(scaleFromY_, path_.swellTo, t));
            drop.setOpacity(tween::fade(opacityFrom_, 255, t));
            if (!swollen) return false;
            remaining = std::min(remaining, left);
            stage_ = Stage::Slide;
            elapsed_ = fadeElapsed_ = 0;
            slid_ = faded_ = false;
            from_ = previous_ = drop.position();
            opacityFrom_ = drop.opacity();
        }
            [[fallthrough]];
        case Stage::Slide: {
            // The slide and the fade run side by side, each until its own end.
            double rest = remaining;
            if (!slid_) {
                slid_ = IntervalAction::advanceClock(elapsed_, path_.slide, remaining, t, left);
                from_ += drop.position() - previous_;
                previous_ = from_ + tween::jump({0, -path_.fall}, 0.f, 0, t);
                drop.setPosition(previous_);
                rest = std::min(rest, left);
            }
            if (!faded_) {
                faded_ = IntervalAction::advanceClock(fadeElapsed_, path_.fadeOut, remaining, t, left);
                drop.setOpacity(tween::fade(opacityFrom_, 0, t));
                rest = std::min(rest, left);
            }
            if (!(slid_ && faded_)) return false;
            *leftOver = rest;
            return true;
        }
    }
    return false;
}

template class petal::ActionGroupOf<DripLoop>;
