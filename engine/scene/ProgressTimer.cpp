#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Sprite.h"

namespace petal {

namespace {

// Where the ray from `c` at `degrees` (clockwise from straight up) leaves the unit square.
Vec2 squareExit(Vec2 c, float degrees) {
    const float rad = degrees * float(M_PI) / 180.f;
    const float dx = std::sin(rad), dy = std::cos(rad);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.f - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.f - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    return {c.x + dx * t, c.y + dy * t};
}

// Clockwise angle from straight up of the direction c -> p, in [0, 360).
float angleOf(Vec2 c, Vec2 p) {
    float a = std::atan2(p.x - c.x, p.y - c.y) * 180.f / float(M_PI);
    return a < 0.f ? a + 360.f : a;
}

}  // namespace

ProgressTimer::ProgressTimer(std::unique_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
    setAnchorPoint({0.5f, 0.5f});
    if (sprite_) setContentSize(sprite_->contentSize());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.f, 100.f); }

void ProgressTimer::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!sprite_ || !sprite_->texture() || percentage_ <= 0.f) return;
    const Size size = sprite_->contentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    const Color3B col = sprite_->color();
    const Color4B color{col.r, col.g, col.b, uint8_t(unsigned(displayedOpacity) * sprite_->opacity() / 255)};
    const bool fx = sprite_->isFlippedX(), fy = sprite_->isFlippedY();
    // A point of the unit square (y up) to texture coordinates (y down), honouring mirroring.
    auto uvOf = [&](Vec2 p) { return Vec2{fx ? 1.f - p.x : p.x, fy ? p.y : 1.f - p.y}; };
    auto local = [&](Vec2 p) { return world.apply({p.x * size.width, p.y * size.height}); };
    const float alpha = percentage_ / 100.f;

    if (type_ == ProgressType::Bar) {
        // Along each axis the shown extent is (1 - rate) + alpha * rate, centred on the
        // midpoint and pushed back inside the sprite.
        Vec2 lo, hi;
        const float rate[2] = {std::clamp(changeRate_.x, 0.f, 1.f), std::clamp(changeRate_.y, 0.f, 1.f)};
        const float mid[2] = {std::clamp(midpoint_.x, 0.f, 1.f), std::clamp(midpoint_.y, 0.f, 1.f)};
        float mins[2], maxs[2];
        for (int k = 0; k < 2; ++k) {
            const float half = ((1.f - rate[k]) + alpha * rate[k]) * 0.5f;
            mins[k] = mid[k] - half;
            maxs[k] = mid[k] + half;
            if (mins[k] < 0.f) {
                maxs[k] -= mins[k];
                mins[k] = 0.f;
            }
            if (maxs[k] > 1.f) {
                mins[k] -= maxs[k] - 1.f;
                maxs[k] = 1.f;
            }
        }
        lo = {mins[0], mins[1]};
        hi = {maxs[0], maxs[1]};
        const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        DrawCommand cmd;
        cmd.texture = sprite_->texture();
        cmd.blend = sprite_->blendFunc();
        for (int i = 0; i < 4; ++i) cmd.v[i] = Vertex{local(corners[i]), uvOf(corners[i]), color};
        ctx.list().push(cmd);
        return;
    }

    // Radial: a fan around the midpoint, clockwise from straight up (counter-clockwise when
    // reversed). The outline runs along the square's edges, breaking at each corner passed.
    const Vec2 c{std::clamp(midpoint_.x, 0.f, 1.f), std::clamp(midpoint_.y, 0.f, 1.f)};
    const float sweep = 360.f * alpha;
    const float startAngle = 0.f;
    std::vector<std::pair<float, Vec2>> outline;  // (angle travelled, point)
    outline.push_back({0.f, squareExit(c, startAngle)});
    const Vec2 squareCorners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (Vec2 corner : squareCorners) {
        float a = angleOf(c, corner);
        float travelled = reverse_ ? std::fmod(360.f - a, 360.f) : a;
        if (travelled > 0.f && travelled < sweep) outline.push_back({travelled, corner});
    }
    outline.push_back({sweep, squareExit(c, reverse_ ? -sweep : sweep)});
    std::sort(outline.begin(), outline.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    // Two slices per quad: (c, p0, p1, p2) draws the triangles (c, p0, p1) and (c, p1, p2).
    for (size_t i = 0; i + 1 < outline.size(); i += 2) {
        const Vec2 p0 = outline[i].second, p1 = outline[i + 1].second;
        const Vec2 p2 = i + 2 < outline.size() ? outline[i + 2].second : p1;
        const Vec2 pts[4] = {c, p0, p1, p2};
        DrawCommand cmd;
        cmd.texture = sprite_->texture();
        cmd.blend = sprite_->blendFunc();
        for (int k = 0; k < 4; ++k) cmd.v[k] = Vertex{local(pts[k]), uvOf(pts[k]), color};
        ctx.list().push(cmd);
    }
}

}  // namespace petal
