#include "engine/actions/Action.h"

namespace petal {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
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
