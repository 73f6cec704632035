#include "engine/actions/Action.h"

#include <algorithm>

namespace petal {

namespace {
constexpr double kEpsilon = 1e-6;  // so 60 frames of 1/60 s reach 1.0 s
}

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kEpsilon) {
        done_ = true;
        progress(1.f);
        return std::max(0.0, elapsed_ - duration_);
    }
    progress(static_cast<float>(elapsed_ / duration_));
    return 0;
}

double InstantAction::advance(double dt) {
    if (!done_) {
        done_ = true;
        perform();
    }
    return dt;
}

void InstantAction::seek(float t) {
    if (t >= 1.f && !done_) {
        done_ = true;
        perform();
    }
}

}  // namespace petal
