#include "engine/render/FillPass.h"

#include <algorithm>
#include <cmath>

namespace petal {

namespace {

// Sub-pixel slack for where a rasteriser snaps an edge: what might be drawn is widened by it,
// what surely covers is narrowed by it.
constexpr float kSnap = 1.f / 64.f;
constexpr size_t kMaxCovers = 8;

const ImageCoverage kUntextured{true, true, false, 0.f, 0.f, 1.f, 1.f};
const ImageCoverage kUnknown{};

// Blends under which a source with no alpha and no colour leaves the destination as it is.
bool nothingLeavesNothing(BlendFunc b) {
    return b.dst == BlendFactor::One || b.dst == BlendFactor::OneMinusSrcAlpha ||
           b.dst == BlendFactor::OneMinusSrcColor;
}

// Blends under which an opaque source simply replaces the destination.
bool opaqueReplaces(BlendFunc b) {
    return b.dst == BlendFactor::OneMinusSrcAlpha &&
           (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha);
}

bool near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

// The corners make a parallelogram and the texture coordinates an upright rectangle along its
// sides, so texture coordinates vary affinely over the quad and it can be cut along them.
bool cuttable(const DrawCommand& c) {
    const Vertex* v = c.v;
    const float span =
        std::max({std::fabs(v[1].pos.x - v[0].pos.x), std::fabs(v[1].pos.y - v[0].pos.y),
                  std::fabs(v[3].pos.x - v[0].pos.x), std::fabs(v[3].pos.y - v[0].pos.y), 1.f});
    const float eps = span * 1e-5f;
    if (!near(v[0].pos.x + v[2].pos.x, v[1].pos.x + v[3].pos.x, eps) ||
        !near(v[0].pos.y + v[2].pos.y, v[1].pos.y + v[3].pos.y, eps))
        return false;
    if (v[0].uv.x != v[3].uv.x || v[1].uv.x != v[2].uv.x || v[0].uv.y != v[1].uv.y || v[2].uv.y != v[3].uv.y)
        return false;
    return v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
}

// The part [lo, hi] of the way from a to b (0..1) whose coordinate lies within [from, to].
bool span(float a, float b, float from, float to, float& lo, float& hi) {
    if (a == b) {
        lo = 0.f, hi = 1.f;
        return a >= from && a <= to;
    }
    const float s = (from - a) / (b - a), t = (to - a) / (b - a);
    lo = std::max(0.f, std::min(s, t));
    hi = std::min(1.f, std::max(s, t));
    return lo < hi;
}

enum class Trim { Whole, Cut, Nothing };

// Cuts the quad down to the image's visible box; Nothing when none of it shows.
Trim trimToBox(DrawCommand& c, const ImageCoverage& box) {
    if (box.u0 <= 0.f && box.v0 <= 0.f && box.u1 >= 1.f && box.v1 >= 1.f) return Trim::Whole;
    if (!cuttable(c)) return Trim::Whole;
    const Vertex* v = c.v;
    float s0, s1, t0, t1;
    if (!span(v[0].uv.x, v[1].uv.x, box.u0, box.u1, s0, s1) ||
        !span(v[0].uv.y, v[3].uv.y, box.v0, box.v1, t0, t1))
        return Trim::Nothing;
    if (s0 <= 0.f && s1 >= 1.f && t0 <= 0.f && t1 >= 1.f) return Trim::Whole;
    const Vec2 p = v[0].pos, ds = v[1].pos - v[0].pos, dt = v[3].pos - v[0].pos;
    const Vec2 uv = v[0].uv, dus(v[1].uv.x - uv.x, 0.f), dvt(0.f, v[3].uv.y - uv.y);
    const float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
    const Color4B colour = v[0].color;
    for (int k = 0; k < 4; ++k) {
        c.v[k].pos = p + ds * ss[k] + dt * ts[k];
        c.v[k].uv = uv + dus * ss[k] + dvt * ts[k];
        c.v[k].color = colour;
    }
    return Trim::Cut;
}

// Whole pixels, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool contains(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
};

struct PixelCorners {
    Vec2 p[4];
    float minX, minY, maxX, maxY;
};

PixelCorners onWindow(const DrawCommand& c, const WindowPixels& w) {
    PixelCorners out;
    out.minX = out.minY = 1e30f, out.maxX = out.maxY = -1e30f;
    for (int k = 0; k < 4; ++k) {
        const Vec2 q(w.originX + c.v[k].pos.x * w.sx, w.originY - c.v[k].pos.y * w.sy);
        out.p[k] = q;
        out.minX = std::min(out.minX, q.x), out.maxX = std::max(out.maxX, q.x);
        out.minY = std::min(out.minY, q.y), out.maxY = std::max(out.maxY, q.y);
    }
    return out;
}

// Pixels whose centres the quad may reach, within the view.
PixelBox mayDraw(const PixelCorners& q, const PixelBox& view) {
    PixelBox b{int(std::ceil(q.minX - .5f - kSnap)), int(std::ceil(q.minY - .5f - kSnap)),
               int(std::floor(q.maxX - .5f + kSnap)) + 1, int(std::floor(q.maxY - .5f + kSnap)) + 1};
    b.x0 = std::max(b.x0, view.x0), b.y0 = std::max(b.y0, view.y0);
    b.x1 = std::min(b.x1, view.x1), b.y1 = std::min(b.y1, view.y1);
    return b;
}

// Pixels an upright rectangular quad surely covers; empty for any other shape.
PixelBox surelyCovers(const PixelCorners& q) {
    const Vec2 a = q.p[1] - q.p[0], b = q.p[3] - q.p[0];
    const float area = std::fabs(a.x * b.y - a.y * b.x);
    const float boxArea = (q.maxX - q.minX) * (q.maxY - q.minY);
    const bool parallelogram = near(q.p[0].x + q.p[2].x, q.p[1].x + q.p[3].x, kSnap) &&
                               near(q.p[0].y + q.p[2].y, q.p[1].y + q.p[3].y, kSnap);
    if (!parallelogram || boxArea - area > 0.25f) return {};
    return {int(std::ceil(q.minX - .5f + kSnap)), int(std::ceil(q.minY - .5f + kSnap)),
            int(std::ceil(q.maxX - .5f - kSnap)), int(std::ceil(q.maxY - .5f - kSnap))};
}

// On the window: leaves out what lies off the view or under a later opaque quad. `onWindow`
// marks the commands that draw straight on the window.
void leaveOutUnseen(std::vector<DrawCommand>& cmds, const std::vector<bool>& direct, const WindowPixels& w,
                    FillCounts& counts) {
    const PixelBox view{int(std::lround(w.viewX0)), int(std::lround(w.viewY0)), int(std::lround(w.viewX1)),
                        int(std::lround(w.viewY1))};
    std::vector<PixelBox> covers;
    std::vector<bool> keep(cmds.size(), true);
    for (size_t i = cmds.size(); i-- > 0;) {
        const DrawCommand& c = cmds[i];
        if (!direct[i] || (c.op != DrawOp::Quad && c.op != DrawOp::Text)) continue;
        const PixelCorners q = onWindow(c, w);
        const PixelBox reach = mayDraw(q, view);
        if (reach.empty() ||
            std::any_of(covers.begin(), covers.end(), [&](const PixelBox& k) { return k.contains(reach); })) {
            keep[i] = false;
            ++counts.hidden;
            continue;
        }
        if (c.op != DrawOp::Quad || !(c.blend == kReplaceBlend)) continue;
        PixelBox cover = surelyCovers(q);
        if (cover.area() == 0) continue;
        if (cover.contains(view)) counts.viewCovered = true;
        // The few largest covers are kept: a background hides far more than a button.
        if (covers.size() < kMaxCovers) {
            covers.push_back(cover);
        } else {
            auto smallest =
                std::min_element(covers.begin(), covers.end(),
                                 [](const PixelBox& a, const PixelBox& b) { return a.area() < b.area(); });
            if (smallest->area() < cover.area()) *smallest = cover;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < cmds.size(); ++i)
        if (keep[i]) cmds[kept++] = cmds[i];
    cmds.resize(kept);
}

}  // namespace

ImageCoverage measureCoverage(const Image& image) {
    ImageCoverage c;
    const int w = image.width, h = image.height;
    if (image.empty() || image.pixels.size() < size_t(w) * h * 4) return c;
    c.known = true;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    bool opaque = true;
    const uint8_t* px = image.pixels.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * w * 4;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            const uint8_t a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    c.opaque = opaque;
    if (x1 < 0) {
        c.empty = true;
        return c;
    }
    // One texel more on each side: a filtered sample just outside the box still reaches into it.
    c.u0 = float(std::max(0, x0 - 1)) / float(w);
    c.u1 = float(std::min(w, x1 + 2)) / float(w);
    c.v0 = float(std::max(0, y0 - 1)) / float(h);
    c.v1 = float(std::min(h, y1 + 2)) / float(h);
    return c;
}

const ImageCoverage& CoverageCache::of(const Texture& texture) {
    if (texture.isRenderTarget()) {
        const auto it = surfaces_.find(texture.id());
        return it == surfaces_.end() ? kUnknown : it->second.coverage;
    }
    if (auto it = byId_.find(texture.id()); it != byId_.end()) return it->second;
    return byId_.emplace(texture.id(), measureCoverage(texture.image())).first->second;
}

void CoverageCache::update(Surface& s, const Texture& surface) {
    ImageCoverage& c = s.coverage;
    c.known = true;
    c.opaque = false;
    c.empty = s.empty;
    const float w = float(std::max(1, surface.width())), h = float(std::max(1, surface.height()));
    c.u0 = float(s.x0) / w, c.u1 = float(s.x1) / w;
    c.v0 = float(s.y0) / h, c.v1 = float(s.y1) / h;
}

void CoverageCache::cleared(const Texture& surface, bool transparent) {
    Surface& s = surfaces_[surface.id()];
    s.empty = transparent;
    s.x0 = s.y0 = 0;
    s.x1 = transparent ? 0 : surface.width(), s.y1 = transparent ? 0 : surface.height();
    update(s, surface);
}

void CoverageCache::drewInto(const Texture& surface, float x0, float y0, float x1, float y1) {
    const auto it = surfaces_.find(surface.id());
    if (it == surfaces_.end()) return;  // not known since a clear: stays so
    Surface& s = it->second;
    // A pixel more on each side, for where the edges snap and what a filter reaches.
    const int bx0 = std::max(0, int(std::floor(x0)) - 1), by0 = std::max(0, int(std::floor(y0)) - 1);
    const int bx1 = std::min(surface.width(), int(std::ceil(x1)) + 1);
    const int by1 = std::min(surface.height(), int(std::ceil(y1)) + 1);
    if (bx0 >= bx1 || by0 >= by1) return;
    if (s.empty) {
        s.x0 = bx0, s.y0 = by0, s.x1 = bx1, s.y1 = by1;
        s.empty = false;
    } else {
        s.x0 = std::min(s.x0, bx0), s.y0 = std::min(s.y0, by0);
        s.x1 = std::max(s.x1, bx1), s.y1 = std::max(s.y1, by1);
    }
    update(s, surface);
}

void CoverageCache::drewAnything(const Texture& surface) { surfaces_.erase(surface.id()); }

FillCounts planFill(const std::vector<DrawCommand>& in, CoverageCache& coverage, const WindowPixels* window,
                    std::vector<DrawCommand>& out) {
    FillCounts counts;
    out.clear();
    out.reserve(in.size());
    std::vector<bool> direct;  // draws straight on the window
    if (window) direct.reserve(in.size());
    // Open clips (true while in their stencil) and render targets.
    std::vector<bool> clips;
    int stencils = 0;
    std::vector<const Texture*> targets;  // the surfaces being drawn into, innermost last
    for (const DrawCommand& listed : in) {
        const bool onWindow = window && clips.empty() && targets.empty();
        const Texture* into = targets.empty() ? nullptr : targets.back();
        switch (listed.op) {
            case DrawOp::ClipBegin:
                clips.push_back(true);
                ++stencils;
                if (into) coverage.drewAnything(*into);
                break;
            case DrawOp::ClipContent:
                if (!clips.empty() && clips.back()) clips.back() = false, --stencils;
                break;
            case DrawOp::ClipEnd:
                if (!clips.empty()) {
                    if (clips.back()) --stencils;
                    clips.pop_back();
                }
                break;
            case DrawOp::TargetBegin:
                targets.push_back(listed.texture && listed.texture->isRenderTarget() ? listed.texture
                                                                                     : nullptr);
                break;
            case DrawOp::TargetClear:
                if (into) coverage.cleared(*into, listed.clearColor.a <= 0.f);
                break;
            case DrawOp::TargetEnd:
                if (!targets.empty()) targets.pop_back();
                break;
            case DrawOp::Text:
                if (into) coverage.drewAnything(*into);
                break;
            default:
                break;
        }
        if (listed.op != DrawOp::Quad || stencils > 0) {
            out.push_back(listed);
            if (window) direct.push_back(onWindow && listed.op == DrawOp::Text);
            continue;
        }
        const Vertex* v = listed.v;
        const bool clear = v[0].color.a == 0 && v[1].color.a == 0 && v[2].color.a == 0 && v[3].color.a == 0;
        if (clear && nothingLeavesNothing(listed.blend)) {  // before its image is looked at (decoded)
            ++counts.emptied;
            continue;
        }
        const ImageCoverage& cov = listed.texture ? coverage.of(*listed.texture) : kUntextured;
        if (cov.known && cov.empty && nothingLeavesNothing(listed.blend)) {
            ++counts.emptied;
            continue;
        }
        DrawCommand sent = listed;
        if (cov.known && nothingLeavesNothing(listed.blend)) {
            const Trim trim = trimToBox(sent, cov);
            if (trim == Trim::Nothing) {
                ++counts.emptied;
                continue;
            }
            if (trim == Trim::Cut) ++counts.trimmed;
        }
        const bool solid =
            v[0].color.a == 255 && v[1].color.a == 255 && v[2].color.a == 255 && v[3].color.a == 255;
        if (cov.known && cov.opaque && solid && opaqueReplaces(listed.blend)) {
            sent.blend = kReplaceBlend;
            ++counts.opaque;
        }
        out.push_back(sent);
        if (window) direct.push_back(onWindow);
        if (into && sent.blend.src != BlendFactor::Zero) {
            // A surface's pixels: a point at y is row height - y.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Vertex& p : sent.v) {
                const float row = float(into->height()) - p.pos.y;
                x0 = std::min(x0, p.pos.x), x1 = std::max(x1, p.pos.x);
                y0 = std::min(y0, row), y1 = std::max(y1, row);
            }
            coverage.drewInto(*into, x0, y0, x1, y1);
        }
    }
    if (window) leaveOutUnseen(out, direct, *window, counts);
    return counts;
}

}  // namespace petal
