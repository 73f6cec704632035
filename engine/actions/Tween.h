#pragma once
// The arithmetic of the interval actions, for actions written outside the engine that must
// land on the very same values (a game's fused path of several tweens, say): what a fade,
// a jump and a short-way turn set at fraction t, bit for bit.
#include <cmath>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace petal::tween {

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounds half away from zero into 0..255, as lround and a clamp would, without the library
// call (fades run on hundreds of sprites a frame): v minus its whole part is exact.
inline uint8_t toByte(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 255.f) return 255;
    const int whole = static_cast<int>(v);
    return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// The opacity a fade from `from` to `to` sets at fraction t.
inline uint8_t fade(uint8_t from, uint8_t to, float t) { return toByte(lerp(from, to, t)); }

// How far a jump of `jumps` hops of `height` along `delta` has gone at fraction t.
inline Vec2 jump(Vec2 delta, float height, int jumps, float t) {
    Vec2 offset = delta * t;
    if (jumps > 0) {
        const float x = t * static_cast<float>(jumps);
        // What fmod(x, 1) gives, exactly; within the first hop (most frames of most jumps)
        // that is x itself.
        const float frac = x >= 0.f && x < 1.f ? x : x - std::trunc(x);
        offset.y += height * 4.f * frac * (1.f - frac);
    }
    return offset;
}

// The angle a turn to `degrees` starts from when it goes the short way round from `from`:
// the difference is taken into (-180, 180], and the turn ends at exactly `degrees`.
inline float shortTurnStart(float from, float degrees) {
    float diff = std::fmod(degrees - from, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff <= -180.f) diff += 360.f;
    return degrees - diff;
}

// The angle such a turn sets at fraction t.
inline float turn(float from, float to, float t) { return t >= 1.f ? to : lerp(from, to, t); }

}  // namespace petal::tween
