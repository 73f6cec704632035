// Sequence, spawn and repeats. Each hands the time its parts leave over to what follows, so
// long chains keep to the clock. A callback step may stop the very action that runs it (by
// removing its node, say): stop() then marks the composite, which returns at once.
#include <algorithm>

#include "engine/actions/Actions.h"

namespace petal {

namespace {

std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& v) {
    std::vector<ActionPtr> out;
    out.reserve(v.size());
    for (const ActionPtr& a : v) out.push_back(a->clone());
    return out;
}

class Composite : public Action {
public:
    bool isDone() const override { return done_; }

protected:
    void begin(Node* target) {
        Action::start(target);
        done_ = false;
        stopped_ = false;
    }
    bool done_ = false;
    bool stopped_ = false;
};

class Sequence final : public Composite {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}
    void start(Node* target) override {
        begin(target);
        index_ = 0;
        done_ = steps_.empty();
        if (!done_) steps_[0]->start(target);
    }
    double advance(double dt) override {
        if (done_ || stopped_) return dt;
        double remaining = dt;
        for (;;) {
            Action& step = *steps_[index_];
            const double left = step.advance(remaining);
            if (stopped_ || !step.isDone()) return 0;
            step.stop();
            if (++index_ == steps_.size()) {
                done_ = true;
                return left;
            }
            // The next step starts now and gets the time left over; instant steps run at once.
            steps_[index_]->start(target_);
            remaining = left;
        }
    }
    void stop() override {
        if (!stopped_ && !done_ && index_ < steps_.size()) steps_[index_]->stop();
        stopped_ = true;
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<Sequence>(cloneAll(steps_)); }

private:
    std::vector<ActionPtr> steps_;
    size_t index_ = 0;
};

class Spawn final : public Composite {
public:
    explicit Spawn(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {}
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
            left = std::min(left, p->advance(dt));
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
    std::unique_ptr<Action> clone() const override { return std::make_unique<Spawn>(cloneAll(parts_)); }

private:
    std::vector<ActionPtr> parts_;
};

// Runs its inner action `times` times (0: for ever). A cycle that takes no time at all runs
// at most once a frame, so a repeat of instant steps cannot lock up the frame.
class Repeat final : public Composite {
public:
    Repeat(ActionPtr inner, unsigned times, bool forever) : inner_(std::move(inner)), times_(times), forever_(forever) {}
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
            const double left = inner_->advance(remaining);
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
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<Repeat>(inner_->clone(), times_, forever_);
    }

private:
    ActionPtr inner_;
    unsigned times_;
    bool forever_;
    unsigned count_ = 0;
};

}  // namespace

ActionPtr sequence(std::vector<ActionPtr> steps) {
    std::erase(steps, nullptr);
    return std::make_unique<Sequence>(std::move(steps));
}

ActionPtr spawn(std::vector<ActionPtr> parts) {
    std::erase(parts, nullptr);
    return std::make_unique<Spawn>(std::move(parts));
}

ActionPtr repeat(ActionPtr inner, unsigned times) {
    if (!inner) return sequence(std::vector<ActionPtr>{});
    return std::make_unique<Repeat>(std::move(inner), times, false);
}

ActionPtr repeatForever(ActionPtr inner) {
    if (!inner) return sequence(std::vector<ActionPtr>{});
    return std::make_unique<Repeat>(std::move(inner), 0, true);
}

}  // namespace petal
