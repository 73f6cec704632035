/*
 * Supplies the easing curves and the adaptor that applies them to other actions. A factory passes
 * its inner action and a curve to wrap(), which builds an Ease lasting as long as the inner
 * action. On each step Ease turns elapsed time into a fraction, bends it with the curve and seeks
 * the inner action there. The inner action must therefore be started with the node first, and it
 * is never stepped by time.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"

namespace petal {

namespace ease {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

float rateIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of rateIn for the same rate: with rate 2, rateIn takes 0.5 to 0.25 and rateOut takes
// 0.25 back to 0.5.
float rateOut(float t, float rate) { return std::pow(t, 1.f / rate); }
float rateInOut(float t, float rate) {
    // Doubling t gives each half of the curve its own 0..1 run; the halves meet at 0.5. With rate
    // 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

float elasticIn(float t, float period) {
    // The ends are returned exactly, because at t = 0 the formula still has an amplitude of 2^-10
    // and need not give 0.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // A quarter period of phase shift puts the sine at its extreme where the envelope is 1, so the
    // curve arrives at 1.
    const float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}

float elasticInOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float s = period / 4.f;
    // Maps t to -1..1, so the wave grows up to the middle and decays after it; both formulas give
    // 0.5 there.
    t = t * 2.f - 1.f;
    if (t < 0.f) return -0.5f * std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) * 0.5f + 1.f;
}

float backOut(float t) {
    constexpr float overshoot = 1.70158f;
    t -= 1.f;
    // Peaks at about 1.1 near t = 0.58, then settles back to 1.
    return t * t * ((overshoot + 1.f) * t + overshoot) + 1.f;
}

float bounceOut(float t) {
    // Four parabolas of one steepness, since 7.5625 is 2.75 squared. Each later one is centred on
    // its own low point (0.75, 0.9375, 0.984375) and meets its neighbour at 1, so the curve has no
    // jumps. For t = 0.5 the second applies and gives about 0.766.
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.f); }

}  // namespace ease

namespace {

using Curve = float (*)(float t, float param);

// Reshapes the time of an inner finite action (a sequence or spawn included), which it drives
// by fraction; the inner action's own clock is unused.
class Ease final : public IntervalAction {
public:
    // The base is initialised before the members, so the span is read while inner still holds the
    // action.
    Ease(ActionPtr inner, Curve curve, float param)
        : IntervalAction(inner->span()), inner_(std::move(inner)), curve_(curve), param_(param) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        inner_->start(target);
    }
    // The end bypasses the curve, so rounding in it cannot leave the inner action short of its
    // final values.
    void progress(float t) override { inner_->seek(t >= 1.f ? 1.f : curve_(t, param_)); }
    void stop() override { inner_->stop(); }
    std::unique_ptr<Action> clone() const override {
        return std::make_unique<Ease>(inner_->clone(), curve_, param_);
    }

private:
    ActionPtr inner_;
    Curve curve_;
    float param_;
};

// An action that never ends has no span to reshape: it cannot be eased.
IntervalPtr wrap(ActionPtr inner, Curve curve, float param) {
    // The null test must come first, as span() is called on the action. A rejected action is
    // destroyed here with the parameter.
    if (!inner || inner->span() < 0) return nullptr;
    return std::make_unique<Ease>(std::move(inner), curve, param);
}

}  // namespace

IntervalPtr easeIn(ActionPtr inner, float rate) { return wrap(std::move(inner), ease::rateIn, rate); }
IntervalPtr easeOut(ActionPtr inner, float rate) { return wrap(std::move(inner), ease::rateOut, rate); }
IntervalPtr easeInOut(ActionPtr inner, float rate) { return wrap(std::move(inner), ease::rateInOut, rate); }
IntervalPtr easeElasticIn(ActionPtr inner, float period) {
    return wrap(std::move(inner), ease::elasticIn, period);
}
IntervalPtr easeElasticOut(ActionPtr inner, float period) {
    return wrap(std::move(inner), ease::elasticOut, period);
}
IntervalPtr easeElasticInOut(ActionPtr inner, float period) {
    return wrap(std::move(inner), ease::elasticInOut, period);
}
IntervalPtr easeBackOut(ActionPtr inner) {
    // Curve is a plain function pointer with two arguments, so a captureless lambda adapts the
    // one-argument curve and ignores the 0.
    return wrap(
        std::move(inner), [](float t, float) { return ease::backOut(t); }, 0.f);
}
IntervalPtr easeBounceOut(ActionPtr inner) {
    return wrap(
        std::move(inner), [](float t, float) { return ease::bounceOut(t); }, 0.f);
}
IntervalPtr easeSineInOut(ActionPtr inner) {
    return wrap(
        std::move(inner), [](float t, float) { return ease::sineInOut(t); }, 0.f);
}

}  // namespace petal
