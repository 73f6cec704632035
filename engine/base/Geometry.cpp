#include "engine/base/Geometry.h"

#include <limits>
#include <numbers>

namespace petal {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    if (degrees == 0.f) return identity();
    const double r = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    // y up, so a clockwise turn is a negative angle in the usual counter-clockwise sense.
    return {cs, sn, -sn, cs, 0.f, 0.f};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    if (det == 0.0) {
        // A collapsed node (scale 0) has no inside: every point maps to NaN, which no
        // rectangle contains, so a touch converted into it can never hit anything.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double itx = -(ia * tx + ic * ty), ity = -(ib * tx + id * ty);
    return {static_cast<float>(ia), static_cast<float>(ib),  static_cast<float>(ic),
            static_cast<float>(id), static_cast<float>(itx), static_cast<float>(ity)};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
                       apply({r.minX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace petal
