// Sequence, spawn and repeats. Each hands the time its parts leave over to what follows, so
// long chains keep to the clock. A callback step may stop the very action that runs it (by
// removing its node, say): stop() then marks the composite, which returns at once.
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <span>

#include "engine/actions/Actions.h"

namespace petal {

namespace {

// Sum (or maximum) of the parts' spans; negative when a part never ends.
double totalSpan(std::span<const ActionPtr> v, bool longest) {
    double total = 0;
    for (const ActionPtr& a : v) {
        const double s = a->span();
        if (s < 0) return -1;
        total = longest ? std::max(total, s) : total + s;
    }
    return total;
}

std::vector<ActionPtr> cloneAll(std::span<const ActionPtr> v) {
    std::vector<ActionPtr> out;
    out.reserve(v.size());
    for (const ActionPtr& a : v) out.push_back(a->clone());
    return out;
}

class Composite : public Action {
protected:
    void begin(Node* target) {
        Action::start(target);
        stopped_ = false;
    }
    bool stopped_ = false;
};

class Sequence final : public Composite {
public:
    explicit Sequence(std::span<ActionPtr> steps) : steps_(steps) {}
    ~Sequence() override { std::destroy(steps_.begin(), steps_.end()); }
    void start(Node* target) override {
        begin(target);
        index_ = 0;
        started_ = 1;
        done_ = steps_.empty();
        current_ = done_ ? nullptr : steps_[0].get();
        if (current_) current_->start(target);
    }
    double span() const override { return totalSpan(steps_, false); }
    // Steps passed on the way forward are finished at their end; going back (an overshooting
    // curve) returns later steps to their start values. Each step is started once, when first
    // reached, so it keeps the start values it took then.
    void seek(float t) override {
        if (steps_.empty()) return;
        const double time = t * span();
        auto startOf = [this](size_t k) {
            double at = 0;
            for (size_t i = 0; i < k; ++i) at += steps_[i]->span();
            return at;
        };
        while (index_ + 1 < steps_.size() && time >= startOf(index_ + 1)) {
            steps_[index_]->seek(1.f);
            ++index_;
            if (index_ >= started_) {
                steps_[index_]->start(target_);
                started_ = index_ + 1;
            }
        }
        while (index_ > 0 && time < startOf(index_)) {
            steps_[index_]->seek(0.f);
            --index_;
        }
        current_ = steps_[index_].get();
        const double from = startOf(index_), length = steps_[index_]->span();
        steps_[index_]->seek(length > 0 ? static_cast<float>((time - from) / length)
                                        : (time >= from ? 1.f : 0.f));
    }
    double advance(double dt) override {
        if (done_ || stopped_) return dt;
        double remaining = dt;
        for (;;) {
            Action& now = *current_;
            const double left = step(now, remaining);
            if (stopped_ || !now.isDone()) return 0;
            now.stop();
            if (++index_ == steps_.size()) {
                done_ = true;
                return left;
            }
            // The next step starts now and gets the time left over; instant steps run at once.
            current_ = steps_[index_].get();
            current_->start(target_);
            remaining = left;
        }
    }
    void stop() override {
        if (!stopped_ && !done_ && index_ < steps_.size()) steps_[index_]->stop();
        stopped_ = true;
    }
    std::unique_ptr<Action> clone() const override;

private:
    std::span<ActionPtr> steps_;  // in the same block, after the sequence
    size_t index_ = 0;
    Action* current_ = nullptr;  // steps_[index_] while advancing, read without the vector
    size_t started_ = 0;         // steps started so far (seek)
};

class Spawn final : public Composite {
public:
    explicit Spawn(std::span<ActionPtr> parts) : parts_(parts) {}
    ~Spawn() override { std::destroy(parts_.begin(), parts_.end()); }
    void start(Node* target) override {
        begin(target);
        done_ = parts_.empty();
        for (ActionPtr& p : parts_) p->start(target);
    }
    double advance(double dt) override {
        if (done_ || stopped_) return dt;
        double left = dt;
        bool all = true;
        for (ActionPtr& p : parts_) {
            if (p->isDone()) continue;
            left = std::min(left, step(*p, dt));
            if (stopped_) return 0;
            if (p->isDone()) p->stop();
            all = all && p->isDone();
        }
        if (!all) return 0;
        done_ = true;
        return left;
    }
    void stop() override {
        if (!stopped_ && !done_)
            for (ActionPtr& p : parts_)
                if (!p->isDone()) p->stop();
        stopped_ = true;
    }
    double span() const override { return totalSpan(parts_, true); }
    // Shorter parts end at their own span and stay at their end values.
    void seek(float t) override {
        const double total = span(), time = t * total;
        for (ActionPtr& p : parts_) {
            const double s = p->span();
            if (s >= total)
                p->seek(t);
            else
                p->seek(s > 0 ? static_cast<float>(std::min(time / s, 1.0)) : (time >= 0 ? 1.f : 0.f));
        }
    }
    std::unique_ptr<Action> clone() const override;

private:
    std::span<ActionPtr> parts_;  // in the same block, after the spawn
};

// Runs its inner action `times` times (0: for ever). A cycle that takes no time at all runs
// at most once a frame, so a repeat of instant steps cannot lock up the frame.
class Repeat final : public Composite {
public:
    Repeat(ActionPtr inner, unsigned times, bool forever)
        : inner_(std::move(inner)), times_(times), forever_(forever) {}
    void start(Node* target) override {
        begin(target);
        count_ = 0;
        done_ = !forever_ && times_ == 0;
        if (!done_) inner_->start(target);
    }
    double advance(double dt) override {
        if (done_ || stopped_) return dt;
        double remaining = dt;
        for (;;) {
            const double left = step(*inner_, remaining);
            if (stopped_ || !inner_->isDone()) return 0;
            inner_->stop();
            if (!forever_ && ++count_ >= times_) {
                done_ = true;
                return left;
            }
            inner_->start(target_);
            if (left >= remaining) return 0;  // the cycle took no time: the next waits a frame
            remaining = left;
        }
    }
    void stop() override {
        if (!stopped_ && !done_) inner_->stop();
        stopped_ = true;
    }
    double span() const override {
        const double one = inner_->span();
        return forever_ || one < 0 ? -1 : one * times_;
    }
    // Cycles are finished and restarted on the way forward only.
    void seek(float t) override {
        if (times_ == 0) return;
        const double at = double(t) * times_;
        const unsigned cycle = static_cast<unsigned>(std::clamp(std::floor(at), 0.0, double(times_ - 1)));
        while (count_ < cycle) {
            inner_->seek(1.f);
            inner_->stop();
            inner_->start(target_);
            ++count_;
        }
        inner_->seek(static_cast<float>(at - count_));
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<Repeat>(inner_->clone(), times_, forever_);
    }

private:
    ActionPtr inner_;
    unsigned times_;
    bool forever_;
    unsigned count_ = 0;
};

// sequence(delayTime(d), callFunc(fn)) as one action, on the delay's own clock: a typewriter
// starts one for every letter, and a hundred of them wait at once. Like the sequence, it
// makes the call in the frame whose clock reaches the delay, and a call that stops it leaves
// it stopped rather than done.
class DelayedCall final : public Action {
public:
    DelayedCall(double delay, std::function<void()> fn) : delay_(delay < 0 ? 0 : delay), fn_(std::move(fn)) {}
    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
        stopped_ = called_ = false;
    }
    double advance(double dt) override {
        if (done_ || stopped_) return dt;
        float t;
        double left;
        if (!IntervalAction::advanceClock(elapsed_, delay_, dt, t, left)) return 0;
        call();
        if (stopped_) return 0;
        done_ = true;
        return left;
    }
    // At the delay's end, as the sequence's seek reaches its call.
    void seek(float t) override {
        if (t * delay_ >= delay_) call();
    }
    void stop() override { stopped_ = true; }
    double span() const override { return delay_; }
    std::unique_ptr<Action> clone() const override { return std::make_unique<DelayedCall>(delay_, fn_); }

private:
    void call() {
        if (called_) return;
        called_ = true;
        if (fn_) fn_();
    }
    double delay_, elapsed_ = 0;
    std::function<void()> fn_;
    bool stopped_ = false, called_ = false;
};

// A sequence or a spawn and its parts in one allocation (a drop of the spa's shower makes
// three composites): the parts, nulls left out, are moved in behind the composite.
template <class C>
ActionPtr withParts(std::span<ActionPtr> given) {
    static_assert(sizeof(C) % alignof(ActionPtr) == 0);
    const size_t count = static_cast<size_t>(
        std::count_if(given.begin(), given.end(), [](const ActionPtr& a) { return a != nullptr; }));
    void* block = Action::operator new(sizeof(C) + count * sizeof(ActionPtr));
    ActionPtr* parts = reinterpret_cast<ActionPtr*>(static_cast<char*>(block) + sizeof(C));
    ActionPtr* next = parts;
    for (ActionPtr& a : given)
        if (a) new (next++) ActionPtr(std::move(a));
    return ActionPtr(::new (block) C(std::span<ActionPtr>(parts, count)));
}

std::unique_ptr<Action> Sequence::clone() const {
    std::vector<ActionPtr> copies = cloneAll(steps_);
    return withParts<Sequence>(copies);
}

std::unique_ptr<Action> Spawn::clone() const {
    std::vector<ActionPtr> copies = cloneAll(parts_);
    return withParts<Spawn>(copies);
}

}  // namespace

ActionPtr sequence(std::vector<ActionPtr> steps) { return withParts<Sequence>(steps); }
ActionPtr spawn(std::vector<ActionPtr> parts) { return withParts<Spawn>(parts); }
ActionPtr sequenceOf(std::span<ActionPtr> steps) { return withParts<Sequence>(steps); }
ActionPtr spawnOf(std::span<ActionPtr> parts) { return withParts<Spawn>(parts); }

ActionPtr delayedCall(float delay, std::function<void()> fn) {
    return std::make_unique<DelayedCall>(delay, std::move(fn));
}

ActionPtr repeat(ActionPtr inner, unsigned times) {
    if (!inner) return sequenceOf({});
    return std::make_unique<Repeat>(std::move(inner), times, false);
}

ActionPtr repeatForever(ActionPtr inner) {
    if (!inner) return sequenceOf({});
    return std::make_unique<Repeat>(std::move(inner), 0, true);
}

}  // namespace petal
