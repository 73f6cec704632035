#pragma once
// The action vocabulary. Factories return owned actions, to hand to Node::runAction:
//   button->runAction(sequence(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.f), callFunc([this] { next(); })));
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace petal {

using ActionPtr = std::unique_ptr<Action>;
using IntervalPtr = std::unique_ptr<IntervalAction>;

// ---- interval actions ----------------------------------------------------------------------
IntervalPtr moveTo(float duration, Vec2 to);
IntervalPtr moveBy(float duration, Vec2 delta);
IntervalPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
IntervalPtr scaleTo(float duration, float s);
IntervalPtr scaleTo(float duration, float sx, float sy);
IntervalPtr scaleBy(float duration, float s);
IntervalPtr rotateTo(float duration, float degrees);
IntervalPtr rotateBy(float duration, float degrees);
IntervalPtr fadeTo(float duration, uint8_t opacity);
IntervalPtr fadeIn(float duration);
IntervalPtr fadeOut(float duration);
IntervalPtr tintTo(float duration, Color3B color);
IntervalPtr delayTime(float duration);
// Catmull-Rom style path through the points (node positions), tension 0..1.
IntervalPtr cardinalSplineTo(float duration, std::vector<Vec2> points, float tension);
// Steps a sprite through image files, delay seconds per frame; restoreOriginal puts the first
// texture back at the end.
IntervalPtr animate(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginal = false);
// ProgressTimer percentage from its current value to `percent`.
IntervalPtr progressTo(float duration, float percent);
IntervalPtr progressFromTo(float duration, float from, float to);

// ---- easing (wrap any finite action: an interval, a sequence, a spawn, a counted repeat) ----
// An action that never ends cannot be eased: the result is null.
IntervalPtr easeIn(ActionPtr inner, float rate);
IntervalPtr easeOut(ActionPtr inner, float rate);
IntervalPtr easeInOut(ActionPtr inner, float rate);
IntervalPtr easeElasticIn(ActionPtr inner, float period = 0.3f);
IntervalPtr easeElasticOut(ActionPtr inner, float period = 0.3f);
IntervalPtr easeElasticInOut(ActionPtr inner, float period = 0.3f);
IntervalPtr easeBackOut(ActionPtr inner);
IntervalPtr easeBounceOut(ActionPtr inner);
IntervalPtr easeSineInOut(ActionPtr inner);

// ---- instant actions -----------------------------------------------------------------------
ActionPtr callFunc(std::function<void()> fn);
ActionPtr place(Vec2 position);
ActionPtr show();
ActionPtr hide();
ActionPtr removeSelf();

// ---- composition ---------------------------------------------------------------------------
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
// The same, taking the parts out of the span (the lists below build them without a vector).
ActionPtr sequenceOf(std::span<ActionPtr> steps);
ActionPtr spawnOf(std::span<ActionPtr> parts);
// sequence(delayTime(delay), callFunc(fn)), frame for frame, as one action.
ActionPtr delayedCall(float delay, std::function<void()> fn);
ActionPtr repeat(ActionPtr inner, unsigned times);
ActionPtr repeatForever(ActionPtr inner);

template <class... A>
ActionPtr sequence(A&&... steps) {
    std::array<ActionPtr, sizeof...(A)> v{ActionPtr(std::forward<A>(steps))...};
    return sequenceOf(v);
}
template <class... A>
ActionPtr spawn(A&&... parts) {
    std::array<ActionPtr, sizeof...(A)> v{ActionPtr(std::forward<A>(parts))...};
    return spawnOf(v);
}

}  // namespace petal
