#pragma once
// Actions change a node over time. Timing is exact on the engine's clock: an action started at
// time t with duration d completes in the first frame whose clock reaches t + d (no frame is
// lost at the start), and a sequence hands the time left over by one step to the next.
#include <algorithm>
#include <cstddef>
#include <memory>

namespace petal {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Made in the running engine's room for actions: a shower of drops makes and drops
    // thousands of them a minute.
    static void* operator new(size_t bytes);
    static void operator delete(void* block);
    // Binds the action to its node and resets its progress.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the part of dt not used because the action finished.
    virtual double advance(double dt) = 0;
    bool isDone() const { return done_; }
    // A GroupedAction, stepped with the others of its kind (ActionGroup.h).
    bool isGrouped() const { return grouped_; }
    // Called when the action is removed before finishing or after it finished.
    virtual void stop() {}
    // A fresh copy, unstarted (repeats and reruns use it).
    virtual std::unique_ptr<Action> clone() const = 0;
    // The time the action takes from start to end, or a negative value when it never ends.
    virtual double span() const { return -1; }
    // Easing drives a started finite action by fraction instead of by time: sets the state at
    // fraction t of its span (t may leave [0, 1] where an elastic curve overshoots). An action
    // is driven either by advance or by seek, never both.
    virtual void seek(float t) { (void)t; }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool done_ = false;      // kept here, not behind a call: composites ask after every step
    bool interval_ = false;  // an IntervalAction: step() advances it without the virtual call
    bool grouped_ = false;
    friend double step(Action& action, double dt);
};

// An action with a duration; subclasses implement progress(t) for t in [0, 1].
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) { interval_ = true; }
    void start(Node* target) override;
    double advance(double dt) final {
        if (done_) return dt;
        float t;
        double left;
        done_ = advanceClock(elapsed_, duration_, dt, t, left);
        progress(t);
        return left;
    }
    // The clock of a timed step: adds dt to elapsed and gives the fraction of duration reached
    // (1 once finished) and the time past the end (0 while running); true once finished.
    static bool advanceClock(double& elapsed, double duration, double dt, float& t, double& left) {
        elapsed += dt;
        if (elapsed >= duration - kFinishSlack) {
            t = 1.f;
            left = std::max(0.0, elapsed - duration);
            return true;
        }
        t = static_cast<float>(elapsed / duration);
        left = 0;
        return false;
    }
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }
    double span() const override { return duration_; }
    void seek(float t) override { progress(t); }
    // Sets the state at fraction t (eases call this with a reshaped t).
    virtual void progress(float t) = 0;

protected:
    static constexpr double kFinishSlack = 1e-6;  // so 60 frames of 1/60 s reach 1.0 s
    double duration_;
    double elapsed_ = 0;
};

// An action that happens at once.
class InstantAction : public Action {
public:
    double advance(double dt) override;
    double span() const override { return 0; }
    // Happens once, when the fraction reaches the end.
    void seek(float t) override;
    virtual void perform() = 0;
};

// Advances an action by dt, as its advance does. Composites and the manager step hundreds of
// actions a frame, most of them intervals: those are stepped here without the virtual call.
inline double step(Action& action, double dt) {
    return action.interval_ ? static_cast<IntervalAction&>(action).IntervalAction::advance(dt)
                            : action.advance(dt);
}

}  // namespace petal
