#pragma once
// Easing curves: each maps t in [0, 1] to a reshaped fraction with f(0) = 0 and f(1) = 1
// (elastic and back curves overshoot in between).
namespace petal::ease {

float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float backOut(float t);
float bounceOut(float t);
float sineInOut(float t);

}  // namespace petal::ease
