// Interval actions that change one property of their node over time.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/actions/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace petal {

namespace {

using tween::lerp;
using tween::toByte;

// Moves to an absolute position. Each step writes a point on the fixed line from from_ to to_, so
// position changes made by others in between are overwritten.
class MoveTo final : public IntervalAction {
public:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // Read at start rather than at construction, so a move later in a sequence begins where
        // the earlier steps left the node.
        from_ = target->position();
    }
    void progress(float t) override { target_->setPosition(from_ + (to_ - from_) * t); }
    // Clones carry the constructor arguments only; start() takes fresh start values for the copy.
    std::unique_ptr<Action> clone() const override { return std::make_unique<MoveTo>(duration_, to_); }

private:
    Vec2 to_, from_;
};

// Relative moves add up: changes made to the position by other actions meanwhile are kept.
class MoveBy final : public IntervalAction {
public:
    MoveBy(double d, Vec2 delta, float height = 0.f, int jumps = 0)
        : IntervalAction(d), delta_(delta), height_(height), jumps_(jumps) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = previous_ = target->position();
    }
    void progress(float t) override {
        from_ += target_->position() - previous_;
        previous_ = from_ + tween::jump(delta_, height_, jumps_, t);
        target_->setPosition(previous_);
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<MoveBy>(duration_, delta_, height_, jumps_);
    }

private:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 from_, previous_;
};

class ScaleTo final : public IntervalAction {
public:
    // relative: the end scale is the start scale times (sx, sy).
    ScaleTo(double d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
        // The end scale is fixed here from the current scale, so repeating a relative scale
        // compounds: 1.5 applied twice to a node at 2 gives 3, then 4.5.
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void progress(float t) override { target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<ScaleTo>(duration_, sx_, sy_, relative_);
    }

private:
    float sx_, sy_;
    bool relative_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// rotateTo turns the short way round: the difference to the target angle is taken into
// (-180, 180]; the node ends at exactly the target angle.
class RotateTo final : public IntervalAction {
public:
    RotateTo(double d, float degrees, bool relative)
        : IntervalAction(d), degrees_(degrees), relative_(relative) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->rotation();
        if (relative_) {
            to_ = from_ + degrees_;
            return;
        }
        // Start from the equivalent of the current angle that is the short way short of the target.
        to_ = degrees_;
        from_ = tween::shortTurnStart(from_, degrees_);
    }
    void progress(float t) override { target_->setRotation(tween::turn(from_, to_, t)); }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<RotateTo>(duration_, degrees_, relative_);
    }

private:
    float degrees_;
    bool relative_;
    float from_ = 0, to_ = 0;
};

class FadeTo final : public IntervalAction {
public:
    FadeTo(double d, uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->opacity();
    }
    void progress(float t) override { target_->setOpacity(tween::fade(from_, to_, t)); }
    std::unique_ptr<Action> clone() const override { return std::make_unique<FadeTo>(duration_, to_); }

private:
    uint8_t to_;
    uint8_t from_ = 255;
};

class TintTo final : public IntervalAction {
public:
    TintTo(double d, Color3B to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = target->color();
    }
    void progress(float t) override {
        // Each channel is interpolated and clamped on its own.
        target_->setColor({toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)),
                           toByte(lerp(from_.b, to_.b, t))});
    }
    std::unique_ptr<Action> clone() const override { return std::make_unique<TintTo>(duration_, to_); }

private:
    Color3B to_, from_;
};

// Changes nothing on the node; it only takes up its duration, for instance to hold back the next
// step of a sequence.
class DelayTime final : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void progress(float) override {}
    std::unique_ptr<Action> clone() const override { return std::make_unique<DelayTime>(duration_); }
};

// A cardinal spline through absolute positions; tension 0 gives Catmull-Rom curves, 1 straight
// segments between the points.
class CardinalSplineTo final : public IntervalAction {
public:
    CardinalSplineTo(double d, std::vector<Vec2> points, float tension)
        : IntervalAction(d), points_(std::move(points)), tension_(tension) {}
    // The path begins at the first point wherever the node stands, as no start position is read.
    void progress(float t) override {
        const size_t n = points_.size();
        if (n == 0) return;
        if (n == 1) {
            target_->setPosition(points_[0]);
            return;
        }
        const float segments = static_cast<float>(n - 1);
        size_t seg;
        float local;
        if (t >= 1.f) {
            // With local = 1 on the last segment the weights reduce to the last point alone, so
            // the path ends exactly there.
            seg = n - 2;
            local = 1.f;
        } else {
            // n points make n - 1 segments. With 4 points, t = 0.5 gives pos = 1.5: segment 1,
            // halfway along. The min keeps a product rounded up to n - 1 inside the last segment.
            const float pos = std::max(0.f, t) * segments;
            seg = std::min(static_cast<size_t>(pos), n - 2);
            local = pos - static_cast<float>(seg);
        }
        // The end points stand in for the neighbours missing at either end. The index is signed
        // because i - 1 is -1 in the first segment.
        auto at = [&](long i) {
            return points_[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n - 1)))];
        };
        const long i = static_cast<long>(seg);
        target_->setPosition(splineAt(at(i - 1), at(i), at(i + 1), at(i + 2), local));
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<CardinalSplineTo>(duration_, points_, tension_);
    }

private:
    // Gives the point at u between p1 and p2, with p0 and p3 shaping the tangents. The four
    // weights sum to 1. At tension 1, s is 0 and only p1 and p2 count, half each at u = 0.5.
    Vec2 splineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u) const {
        const float s = (1.f - tension_) / 2.f;
        const float u2 = u * u, u3 = u2 * u;
        const float b1 = s * (-u3 + 2 * u2 - u);
        const float b2 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
        const float b3 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
        const float b4 = s * (u3 - u2);
        return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
    }
    std::vector<Vec2> points_;
    float tension_;
};

// Shows frame i from time i * delay; only sprites are animated.
class Animate final : public IntervalAction {
public:
    Animate(std::vector<std::string> frames, float delay, bool restore)
        : IntervalAction(static_cast<double>(delay) * static_cast<double>(frames.size())),
          frames_(std::move(frames)),
          delay_(delay),
          restore_(restore) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        // Null for a node that is not a sprite; the action then shows nothing but still lasts its
        // full time.
        sprite_ = dynamic_cast<Sprite*>(target);
        // No frame has index -1, so the first step always sets a texture.
        shown_ = -1;
        if (sprite_) original_ = sprite_->textureFile();
    }
    void progress(float t) override {
        if (!sprite_ || frames_.empty()) return;
        if (t >= 1.f && restore_) {
            sprite_->setTexture(original_);
            // Forgets the last frame, so that a seek back before the end sets its texture again.
            shown_ = -1;
            return;
        }
        const long n = static_cast<long>(frames_.size());
        // With 4 frames, t = 0.5 shows frame 2. At t = 1 the product is 4, and the clamp holds the
        // last frame.
        const long i = std::clamp(static_cast<long>(t * static_cast<float>(n)), 0L, n - 1);
        // The texture is set only when the frame changes, not on every step.
        if (i != shown_) {
            shown_ = i;
            sprite_->setTexture(frames_[static_cast<size_t>(i)]);
        }
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<Animate>(frames_, delay_, restore_);
    }

private:
    std::vector<std::string> frames_;
    float delay_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    std::string original_;
    long shown_ = -1;
};

class ProgressFromTo final : public IntervalAction {
public:
    ProgressFromTo(double d, float from, float to, bool fromCurrent)
        : IntervalAction(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        bar_ = dynamic_cast<ProgressTimer*>(target);
        // The start value is kept apart from from_, so clones still receive the original argument.
        // On a node that is not a ProgressTimer it goes unused.
        start_ = bar_ && fromCurrent_ ? bar_->percentage() : from_;
    }
    void progress(float t) override {
        if (bar_) bar_->setPercentage(lerp(start_, to_, t));
    }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<ProgressFromTo>(duration_, from_, to_, fromCurrent_);
    }

private:
    float from_, to_;
    bool fromCurrent_;
    float start_ = 0;
    ProgressTimer* bar_ = nullptr;
};

}  // namespace

IntervalPtr moveTo(float duration, Vec2 to) { return std::make_unique<MoveTo>(duration, to); }
IntervalPtr moveBy(float duration, Vec2 delta) { return std::make_unique<MoveBy>(duration, delta); }
IntervalPtr jumpBy(float duration, Vec2 delta, float height, int jumps) {
    // A negative jump count becomes 0, which makes a plain move and ignores the height.
    return std::make_unique<MoveBy>(duration, delta, height, std::max(jumps, 0));
}
IntervalPtr scaleTo(float duration, float s) { return std::make_unique<ScaleTo>(duration, s, s, false); }
IntervalPtr scaleTo(float duration, float sx, float sy) {
    return std::make_unique<ScaleTo>(duration, sx, sy, false);
}
IntervalPtr scaleBy(float duration, float s) { return std::make_unique<ScaleTo>(duration, s, s, true); }
IntervalPtr rotateTo(float duration, float degrees) {
    return std::make_unique<RotateTo>(duration, degrees, false);
}
IntervalPtr rotateBy(float duration, float degrees) {
    return std::make_unique<RotateTo>(duration, degrees, true);
}
IntervalPtr fadeTo(float duration, uint8_t opacity) { return std::make_unique<FadeTo>(duration, opacity); }
// Starts from the node's opacity at that moment, not from 0: on a node already at 255 nothing
// visible changes.
IntervalPtr fadeIn(float duration) { return std::make_unique<FadeTo>(duration, 255); }
IntervalPtr fadeOut(float duration) { return std::make_unique<FadeTo>(duration, 0); }
IntervalPtr tintTo(float duration, Color3B color) { return std::make_unique<TintTo>(duration, color); }
IntervalPtr delayTime(float duration) { return std::make_unique<DelayTime>(duration); }
IntervalPtr cardinalSplineTo(float duration, std::vector<Vec2> points, float tension) {
    return std::make_unique<CardinalSplineTo>(duration, std::move(points), tension);
}
IntervalPtr animate(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginal) {
    return std::make_unique<Animate>(std::move(frames), delayPerFrame, restoreOriginal);
}
IntervalPtr progressTo(float duration, float percent) {
    // The 0 is never shown, because the flag makes start() read the bar's current percentage.
    return std::make_unique<ProgressFromTo>(duration, 0.f, percent, true);
}
IntervalPtr progressFromTo(float duration, float from, float to) {
    return std::make_unique<ProgressFromTo>(duration, from, to, false);
}

}  // namespace petal
