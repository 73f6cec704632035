#pragma once
// A pass a pixel-drawing renderer runs over a draw list before sending it, so it fills fewer
// pixels for the same picture. The list the scene visit made is left as it is (tests, dumps and
// the autoplayer read it); the pass writes what to send into a list of its own:
// - a quad whose image and colours are wholly opaque is sent with `kReplaceBlend`, which a
//   backend draws with blending off (the same pixels, without reading the destination back);
// - a quad is trimmed to the non-transparent box of its image (a transparent margin changes no
//   pixel but still costs its fill), and left out when that box or its colour is empty;
// - on the window, a quad or label that lies off the view or wholly under a later opaque quad
//   is left out.
// Clip stencils are sent as they are (their shape may count, not only their alpha).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace petal {

// Source replaces destination: what an opaque quad is sent with.
inline constexpr BlendFunc kReplaceBlend{BlendFactor::One, BlendFactor::Zero};

// Where an image's visible texels lie, in texture coordinates, and whether all of them are opaque.
struct ImageCoverage {
    bool known = false;   // false: nothing is known (a render target, pixels gone); drawn as listed
    bool opaque = false;  // every texel's alpha is 255
    bool empty = false;   // every texel is transparent
    // The box of texels with alpha, grown by one texel on each side for the filter's reach.
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
};

ImageCoverage measureCoverage(const Image& image);

// Coverage of the images a renderer draws, measured once per texture (ids are never reused) from
// its pixels while it still has them, so before the renderer uploads it and drops them. A render
// surface's coverage is what the pass has seen drawn into it since it was cleared to nothing
// (the box of those quads); before such a clear, and after anything else is drawn into it, it is
// not known.
class CoverageCache {
public:
    const ImageCoverage& of(const Texture& texture);
    void forget(uint64_t textureId) {
        byId_.erase(textureId);
        surfaces_.erase(textureId);
    }
    // Drawing went on without the pass: no surface's content is known any more.
    void forgetSurfaces() { surfaces_.clear(); }
    size_t size() const { return byId_.size() + surfaces_.size(); }

    // What the pass sees drawn into a surface: a clear (to nothing when `transparent`), a quad
    // over the pixel box [x0, x1) x [y0, y1) (rows from the top), or something of unknown extent.
    void cleared(const Texture& surface, bool transparent);
    void drewInto(const Texture& surface, float x0, float y0, float x1, float y1);
    void drewAnything(const Texture& surface);

private:
    struct Surface {
        bool empty = true;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ImageCoverage coverage;
    };
    static void update(Surface& s, const Texture& surface);
    std::unordered_map<uint64_t, ImageCoverage> byId_;
    std::unordered_map<uint64_t, Surface> surfaces_;
};

// How canvas points land on the window's pixels (y down), and the part of it that shows.
struct WindowPixels {
    float sx = 1.f, sy = 1.f;            // pixels per point
    float originX = 0.f, originY = 0.f;  // the pixel of the canvas's lower-left corner
    float viewX0 = 0.f, viewY0 = 0.f, viewX1 = 0.f, viewY1 = 0.f;
};

struct FillCounts {
    int opaque = 0, trimmed = 0, emptied = 0, hidden = 0;
    bool viewCovered = false;  // an opaque quad on the window covers all of the view
};

// Writes `in` as it is to be sent into `out` (cleared first). With `window`, the list draws on
// the window and what cannot show there is left out; without it (a list for a render surface),
// only the quads' own changes are made.
// What it sees drawn into surfaces goes into `coverage`.
FillCounts planFill(const std::vector<DrawCommand>& in, CoverageCache& coverage, const WindowPixels* window,
                    std::vector<DrawCommand>& out);

}  // namespace petal
