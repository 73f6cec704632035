/*
 * Keeps a list of timers and a list of per-frame callbacks, which update() runs in the order they
 * were added. Removal marks an entry and sweep() erases it, at once outside update() and at its
 * end otherwise, so a running callback is not destroyed under itself. Scheduling, pausing and
 * resuming all measure from now_, so the clock must be current before they are called.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace petal {

namespace {
constexpr double kEpsilon = 1e-6;  // so 60 frames of 1/60 s reach 1.0 s
}

Scheduler::Timer* Scheduler::find(const Node* owner, const std::string& key) const {
    // Marked entries are skipped, so during an update a replaced timer and its successor can share
    // a key and the live one is found.
    for (const auto& t : timers_)
        if (!t->removed && t->owner == owner && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Node* owner, std::string key, Callback cb, float interval, unsigned repeat,
                         float delay, bool paused) {
    // Replacing marks the old entry instead of overwriting it: it may be the timer whose
    // callback is running right now.
    unschedule(owner, key);
    auto t = std::make_unique<Timer>();
    t->owner = owner;
    t->key = std::move(key);
    t->cb = std::move(cb);
    t->interval = std::max(0.f, interval);
    t->due = now_ + std::max(0.f, delay);
    // The first firing reports the time since scheduling: with a delay of 0.5 s its callback gets
    // about 0.5, not the frame's dt.
    t->lastFired = now_;
    // Matters for a timer that starts paused: scheduled at 10 with a delay of 2 and resumed at 15,
    // it moves from due 12 to due 17.
    t->pausedAt = now_;
    t->remaining = repeat;
    t->paused = paused;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    if (Timer* t = find(owner, key)) {
        t->removed = true;
        dirty_ = true;
        if (!updating_) sweep();
    }
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return find(owner, key) != nullptr;
}

void Scheduler::unscheduleAll(Node* owner) {
    for (auto& t : timers_)
        if (t->owner == owner && !t->removed) t->removed = dirty_ = true;
    for (auto& u : updates_)
        if (u->owner == owner && !u->removed) u->removed = dirty_ = true;
    if (dirty_ && !updating_) sweep();
}

void Scheduler::scheduleUpdate(Node* owner, Callback cb, bool paused) {
    unscheduleUpdate(owner);
    auto u = std::make_unique<Update>();
    u->owner = owner;
    u->cb = std::move(cb);
    u->paused = paused;
    updates_.push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(Node* owner) {
    for (auto& u : updates_)
        if (u->owner == owner && !u->removed) u->removed = dirty_ = true;
    if (dirty_ && !updating_) sweep();
}

void Scheduler::pause(Node* owner) {
    // A timer already paused keeps its first pausedAt, or a second pause would lose the time
    // waited so far.
    for (auto& t : timers_)
        if (t->owner == owner && !t->removed && !t->paused) {
            t->paused = true;
            t->pausedAt = now_;
        }
    for (auto& u : updates_)
        if (u->owner == owner) u->paused = true;
}

void Scheduler::resume(Node* owner) {
    for (auto& t : timers_)
        if (t->owner == owner && !t->removed && t->paused) {
            t->paused = false;
            const double away = now_ - t->pausedAt;
            // Paused at 3, due at 5 and resumed at 10, a timer becomes due at 12. lastFired moves
            // as well, so the callback's elapsed time leaves out the pause.
            t->due += away;
            t->lastFired += away;
        }
    for (auto& u : updates_)
        if (u->owner == owner) u->paused = false;
}

void Scheduler::update(double now, float dt) {
    now_ = now;
    updating_ = true;
    // Entries added by callbacks during this update wait for the next frame.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Update* u = updates_[i].get();
        if (u->removed || u->paused) continue;
        u->cb(dt);  // entries removed meanwhile live on until the sweep below
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->paused || now_ < t->due - kEpsilon) continue;
        const auto elapsed = static_cast<float>(now_ - t->lastFired);
        t->lastFired = now_;
        // State is settled before the callback runs, so a callback may schedule its own key again
        // without the new timer being touched here. A repeat of 2 counts 2, 1, 0 and gives three
        // firings.
        if (t->remaining == 0) {
            t->removed = dirty_ = true;
        } else {
            if (t->remaining != kRepeatForever) --t->remaining;
            t->due += t->interval;
        }
        t->cb(elapsed);
    }
    updating_ = false;
    if (dirty_) sweep();
}

void Scheduler::sweep() {
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    std::erase_if(updates_, [](const auto& u) { return u->removed; });
    dirty_ = false;
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; }));
}

size_t Scheduler::updateCount() const {
    return static_cast<size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](const auto& u) { return !u->removed; }));
}

}  // namespace petal
