// SdlRenderBackend's clipping: masks from a stencil's alpha, the clipped content, and the
// surfaces kept between frames for stencils and clips that stay the same.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/SdlRenderBackend.h"

namespace petal {

// Everything stays on the GPU. The stencil is drawn into a scratch surface covering just its
// extent; blends then turn its alpha into a binary mask (subtract the threshold, double eight
// times so any alpha left reaches one, flip when inverted), kept while the stencil stays the
// same. The content is drawn into a second scratch surface, multiplied by the mask and laid
// over the destination.

namespace {

constexpr uint64_t kMaskKeepFrames = 30;
constexpr int kScratchStep = 64;  // pixels

// FNV-1a over the fields that decide a stencil's pixels.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    // What decides a drawn quad's pixels: its image, blend, corners, texture coordinates, colours.
    void quad(const DrawCommand& s) {
        add(s.op);
        add(s.texture ? s.texture->id() : 0);
        add(s.blend.src);
        add(s.blend.dst);
        for (const Vertex& v : s.v) {
            add(v.pos.x);
            add(v.pos.y);
            add(v.uv.x);
            add(v.uv.y);
            add(v.color);
        }
    }
};

// Keeps the colour; alpha doubles (an opaque source adds the destination's alpha to itself).
SDL_BlendMode doubleAlphaMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// Keeps the colour; alpha becomes one minus the destination's (for an opaque source).
SDL_BlendMode invertAlphaMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDOPERATION_ADD);
}

constexpr int kAlphaDoublings = 8;  // 1/255 doubled eight times is past one

// The overlap of two pixel rectangles (x, y, w, h); false when they do not overlap.
bool intersect(const int a[4], const int b[4], int out[4]) {
    const int x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
    const int x1 = std::min(a[0] + a[2], b[0] + b[2]), y1 = std::min(a[1] + a[3], b[1] + b[3]);
    out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
    return x1 > x0 && y1 > y0;
}

}  // namespace

// Where the clip's content can show, into clip.area: within what its quads reach, and for a
// plain clip within the stencil's extent too, as nothing else of it shows. False when that is
// nowhere.
bool SdlRenderBackend::contentArea(const std::vector<DrawCommand>& cmds, size_t contentAt, Clip& clip) const {
    const int whole[4] = {clip.outer.ox, clip.outer.oy, clip.outer.viewW, clip.outer.viewH};
    const int* shows = clip.inverted ? whole : clip.rect;
    if (contentAt >= cmds.size()) {
        std::copy_n(shows, 4, clip.area);
        return true;
    }
    size_t end = contentAt + 1;
    for (int depth = 0; end < cmds.size(); ++end) {
        if (cmds[end].op == DrawOp::ClipBegin) ++depth;
        if (cmds[end].op == DrawOp::ClipEnd && depth-- == 0) break;
    }
    int reach[4];
    return stencilExtent(cmds, contentAt + 1, end, reach) && intersect(shows, reach, clip.area);
}

bool SdlRenderBackend::stencilExtent(const std::vector<DrawCommand>& cmds, size_t from, size_t to,
                                     int rect[4]) const {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t j = from; j < to; ++j) {
        if (cmds[j].op != DrawOp::Quad && cmds[j].op != DrawOp::Text) continue;
        for (const Vertex& v : cmds[j].v) {
            const float x = dest_.originX + v.pos.x * dest_.sx, y = dest_.originY - v.pos.y * dest_.sy;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    // Only what the destination can show counts.
    const int x0 = std::clamp(int(std::floor(minX)), dest_.ox, dest_.ox + dest_.viewW);
    const int y0 = std::clamp(int(std::floor(minY)), dest_.oy, dest_.oy + dest_.viewH);
    const int x1 = std::clamp(int(std::ceil(maxX)), dest_.ox, dest_.ox + dest_.viewW);
    const int y1 = std::clamp(int(std::ceil(maxY)), dest_.oy, dest_.oy + dest_.viewH);
    rect[0] = x0, rect[1] = y0, rect[2] = x1 - x0, rect[3] = y1 - y0;
    return x1 > x0 && y1 > y0;
}

SdlRenderBackend::Dest SdlRenderBackend::windowOnto(const Dest& outer, SDL_Texture* target,
                                                    const int rect[4]) const {
    Dest d = outer;
    d.target = target;
    d.ox = rect[0], d.oy = rect[1], d.viewW = rect[2], d.viewH = rect[3];
    d.scissor[2] = 0;  // the window's bars are kept when the surface is drawn back onto it
    return d;
}

// What decides a clip's content pixels, from its content marker to its end, together with its
// stencil's key; 0 when they cannot be known from the list alone (a surface's pixels, a nested
// clip) or the list ends early.
uint64_t SdlRenderBackend::contentKey(const std::vector<DrawCommand>& cmds, size_t contentAt,
                                      uint64_t stencilKey) const {
    Hasher h;
    h.add(stencilKey);
    for (size_t j = contentAt + 1; j < cmds.size(); ++j) {
        const DrawCommand& s = cmds[j];
        if (s.op == DrawOp::ClipEnd) return h.h == 0 ? 1 : h.h;
        if (s.op != DrawOp::Quad && s.op != DrawOp::Text) return 0;
        if (s.texture && s.texture->isRenderTarget()) return 0;
        h.quad(s);
        if (s.op == DrawOp::Text) {
            if (!s.text) return 0;
            h.add(s.text->id);
            h.add(s.text->revision);
        }
    }
    return 0;
}

bool SdlRenderBackend::beginClip(const std::vector<DrawCommand>& cmds, size_t at) {
    flush();
    Clip clip;
    clip.outer = dest_;
    // Find this clip's content marker for its threshold; the stencil lies in between.
    size_t contentAt = cmds.size();
    int depth = 0;
    for (size_t j = at + 1; j < cmds.size(); ++j) {
        if (cmds[j].op == DrawOp::ClipBegin) ++depth;
        if (cmds[j].op == DrawOp::ClipEnd) --depth;
        if (cmds[j].op == DrawOp::ClipContent && depth == 0) {
            contentAt = j;
            break;
        }
    }
    if (contentAt < cmds.size()) {
        clip.threshold = cmds[contentAt].alphaThreshold;
        clip.inverted = cmds[contentAt].inverted;
    }
    // A threshold of 1 or more tests no alpha: the stencil's whole shape counts.
    clip.geometryOnly = clip.threshold >= 1.f;
    if (!customBlends_) {
        if (!warnedNoClip_) {
            warnedNoClip_ = true;
            note("renderer '" + rendererName() +
                 "' cannot mask: clipping nodes draw their content unclipped");
        }
        clip.active = false;
        clips_.push_back(clip);
        return true;
    }
    if (!stencilExtent(cmds, at + 1, contentAt, clip.rect)) {
        // The stencil covers no pixel: a plain clip shows nothing, an inverted one everything.
        clip.active = false;
        clip.skipContent = !clip.inverted;
        clips_.push_back(clip);
        return true;
    }
    Hasher h;
    h.add(dest_.width);
    h.add(dest_.height);
    h.add(dest_.sx);
    h.add(dest_.sy);
    h.add(dest_.originX);
    h.add(dest_.originY);
    h.add(clip.rect);
    h.add(clip.threshold);
    h.add(clip.inverted);
    for (size_t j = at + 1; j < contentAt; ++j) {
        const DrawCommand& s = cmds[j];
        if (s.op != DrawOp::Quad || (s.texture && s.texture->isRenderTarget())) clip.cacheable = false;
        h.quad(s);
    }
    clip.key = h.h;
    // A moving stencil (the title's turning shine) makes a new mask every frame; keeping each
    // would hold a surface a frame for kMaskKeepFrames. A mask is kept only once its stencil
    // comes back within that time; the others go back to the scratch surfaces.
    const auto seen = stencilsSeen_.find(clip.key);
    clip.drawnBefore = seen != stencilsSeen_.end();
    stencilsSeen_[clip.key] = frame_;
    // A clip whose stencil and content did not change since the last frame (the menu's title shine
    // at rest) is the same picture: kept once it repeats, it is laid over as it is. Only a plain
    // clip's: an inverted one's covers its whole destination.
    if (clip.cacheable && !clip.inverted && contentAt < cmds.size())
        clip.compositeKey = contentKey(cmds, contentAt, clip.key);
    if (clip.compositeKey) {
        if (auto it = composites_.find(clip.compositeKey); it != composites_.end()) {
            it->second.lastFrame = frame_;
            const CompositeEntry& e = it->second;
            const SDL_Rect from{0, 0, e.area[2], e.area[3]};
            const SDL_Rect to{e.area[0] - dest_.ox, e.area[1] - dest_.oy, e.area[2], e.area[3]};
            SDL_SetTextureBlendMode(e.texture, premultipliedMode());
            SDL_RenderCopy(renderer_, e.texture, &from, &to);
            return false;
        }
        const auto seenLast = compositesSeen_.find(clip.compositeKey);
        clip.keepComposite = seenLast != compositesSeen_.end() && seenLast->second + 1 == frame_;
        compositesSeen_[clip.compositeKey] = frame_;
    }
    if (clip.cacheable) {
        if (auto it = masks_.find(clip.key); it != masks_.end()) {
            it->second.lastFrame = frame_;
            clip.cachedMask = true;
        }
    }
    if (!contentArea(cmds, contentAt, clip)) {
        // The content draws nothing where it could show.
        clip.active = false;
        clip.skipContent = true;
        clips_.push_back(clip);
        return true;
    }
    // A mask kept for the frames to come covers the whole stencil; one made for this frame
    // alone (a moving stencil) only what the content can reach.
    const bool keepsMask = clip.cacheable && (clip.cachedMask || clip.drawnBefore);
    std::copy_n(keepsMask || clip.inverted ? clip.rect : clip.area, 4, clip.maskRect);
    if (!clip.cachedMask) {
        clip.mask = scratch(clip.maskRect[2], clip.maskRect[3]);
        if (!clip.mask) {
            clip.active = false;
        } else {
            setDest(windowOnto(dest_, clip.mask, clip.maskRect));
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
        }
    }
    clips_.push_back(clip);
    return true;
}

void SdlRenderBackend::fillWith(int blendMode, uint8_t alpha, int w, int h) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BlendMode(blendMode));
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, alpha);
    const SDL_Rect r{0, 0, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

// Turns the stencil drawn on the current surface into the mask: alpha over the threshold
// becomes one, the rest zero (the other way round when inverted).
void SdlRenderBackend::thresholdMask(const Clip& clip) {
    const int w = clip.maskRect[2], h = clip.maskRect[3];
    if (clip.threshold < 0.f && !clip.geometryOnly) {
        fillWith(int(SDL_BLENDMODE_NONE), 255, w, h);  // every alpha is over a negative threshold
    } else {
        // alpha > limit / 255 exactly when alpha - floor(limit) is at least one step.
        const int limit = clip.geometryOnly ? 0 : std::min(255, int(std::floor(clip.threshold * 255.f)));
        if (limit > 0) fillWith(int(subtractAlphaMode()), uint8_t(limit), w, h);
        for (int i = 0; i < kAlphaDoublings; ++i) fillWith(int(doubleAlphaMode()), 255, w, h);
    }
    if (clip.inverted) fillWith(int(invertAlphaMode()), 255, w, h);
}

void SdlRenderBackend::clipContent() {
    flush();
    Clip& clip = clips_.back();
    if (clip.inContent) return;  // a second marker changes nothing
    clip.inContent = true;
    if (!clip.active) return;  // content goes straight to the destination, or is skipped
    if (!clip.cachedMask) {
        thresholdMask(clip);
        if (clip.cacheable && clip.drawnBefore) {
            MaskEntry& entry = masks_[clip.key];
            if (entry.texture) destroyTarget(entry.texture);
            entry = MaskEntry{clip.mask, frame_};
            clip.mask = nullptr;
            clip.cachedMask = true;
        }
    }
    clip.content = scratch(clip.area[2], clip.area[3]);
    if (!clip.content) {
        clip.active = false;
        setDest(clip.outer);
        return;
    }
    setDest(windowOnto(clip.outer, clip.content, clip.area));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::endClip() {
    flush();
    const Clip clip = clips_.back();
    clips_.pop_back();
    if (!clip.active || !clip.content) {
        giveBack(clip.mask);  // only still held when the list had no content marker
        setDest(clip.outer);
        return;
    }
    SDL_Texture* mask = clip.mask;
    if (clip.cachedMask) {
        if (auto it = masks_.find(clip.key); it != masks_.end()) mask = it->second.texture;
    }
    int both[4];
    if (mask && intersect(clip.maskRect, clip.area, both)) {
        // content *= mask where they meet; an inverted mask passes everything outside it.
        const SDL_Rect from{both[0] - clip.maskRect[0], both[1] - clip.maskRect[1], both[2], both[3]};
        const SDL_Rect to{both[0] - clip.area[0], both[1] - clip.area[1], both[2], both[3]};
        SDL_SetTextureBlendMode(mask, maskMode());
        SDL_RenderCopy(renderer_, mask, &from, &to);
    }
    setDest(clip.outer);
    const SDL_Rect from{0, 0, clip.area[2], clip.area[3]};
    const SDL_Rect to{clip.area[0] - clip.outer.ox, clip.area[1] - clip.outer.oy, clip.area[2], clip.area[3]};
    SDL_SetTextureBlendMode(clip.content, premultipliedMode());
    SDL_RenderCopy(renderer_, clip.content, &from, &to);
    if (clip.keepComposite && mask) {
        CompositeEntry& kept = composites_[clip.compositeKey];
        if (kept.texture) destroyTarget(kept.texture);
        kept.texture = clip.content;
        std::copy_n(clip.area, 4, kept.area);
        kept.lastFrame = frame_;
    } else {
        giveBack(clip.content);
    }
    giveBack(clip.mask);
}

SDL_Texture* SdlRenderBackend::scratch(int w, int h) {
    // Sizes go up in steps so a moving stencil's changing extent reuses the same surfaces.
    w = (w + kScratchStep - 1) / kScratchStep * kScratchStep;
    h = (h + kScratchStep - 1) / kScratchStep * kScratchStep;
    for (auto it = freeScratch_.begin(); it != freeScratch_.end(); ++it) {
        if (it->width == w && it->height == h) {
            SDL_Texture* t = it->texture;
            freeScratch_.erase(it);
            return t;
        }
    }
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
}

void SdlRenderBackend::giveBack(SDL_Texture* t) {
    if (!t) return;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    freeScratch_.push_back(Scratch{t, w, h, frame_});
    while (freeScratch_.size() > 6) {
        destroyTarget(freeScratch_.front().texture);
        freeScratch_.erase(freeScratch_.begin());
    }
}

void SdlRenderBackend::sweepClipSurfaces() {
    // Scratch surfaces idle since the last clip (in a scene without clipping) go too.
    for (auto it = freeScratch_.begin(); it != freeScratch_.end();) {
        if (frame_ - it->freedFrame > kMaskKeepFrames) {
            destroyTarget(it->texture);
            it = freeScratch_.erase(it);
            heapHoles_ = true;
        } else {
            ++it;
        }
    }
    for (auto it = stencilsSeen_.begin(); it != stencilsSeen_.end();)
        it = frame_ - it->second > kMaskKeepFrames ? stencilsSeen_.erase(it) : std::next(it);
    for (auto it = masks_.begin(); it != masks_.end();) {
        if (frame_ - it->second.lastFrame > kMaskKeepFrames) {
            if (it->second.texture) destroyTarget(it->second.texture);
            it = masks_.erase(it);
            heapHoles_ = true;
        } else {
            ++it;
        }
    }
    for (auto it = compositesSeen_.begin(); it != compositesSeen_.end();)
        it = frame_ - it->second > kMaskKeepFrames ? compositesSeen_.erase(it) : std::next(it);
    for (auto it = composites_.begin(); it != composites_.end();) {
        if (frame_ - it->second.lastFrame > kMaskKeepFrames) {
            destroyTarget(it->second.texture);
            it = composites_.erase(it);
            heapHoles_ = true;
        } else {
            ++it;
        }
    }
}

}  // namespace petal
