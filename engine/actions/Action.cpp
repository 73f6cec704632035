/*
 * Draws action memory from a block pool and keeps the reset and fire-once rules.
 */
#include "engine/actions/Action.h"

#include "engine/scene/NodeServices.h"

namespace petal {

void* Action::operator new(size_t bytes) {
    BlockPool* pool = hasNodeServices() ? nodeServices().actionBlocks() : nullptr;
    return pool ? pool->take(bytes) : BlockPool::takeAlone(bytes);
}

// Pooled and lone blocks both come back through here.
void Action::operator delete(void* block) { BlockPool::give(block); }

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
        // Set first, so a nested advance or seek from perform() cannot repeat it.
        done_ = true;
        perform();
    }
    // An instant uses up none of dt.
    return dt;
}

void InstantAction::seek(float t) {
    if (t >= 1.f && !done_) {
        done_ = true;
        perform();
    }
}

}  // namespace petal
