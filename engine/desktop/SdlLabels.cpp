// SdlRenderBackend's labels: each rasterised with SDL_ttf at the pixels it covers, kept as a
// texture by the label's id while it is drawn, re-rendered when its text moves on.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/desktop/TextRasterizer.h"

namespace petal {

namespace {

constexpr uint64_t kLabelKeepFrames = 120;   // a label not drawn for this long loses its image
constexpr uint64_t kLabelTypingFrames = 60;  // a label unchanged this long drops its pixels
constexpr float kMaxLabelDensity = 8.f;      // pixels per point; a label blown up further is magnified

}  // namespace

TextMetrics SdlRenderBackend::measureText(const std::string& text, const LabelStyle& style) {
    TextMetrics m;
    if (text_->measure(text, style, m)) return m;
    return estimateTextMetrics(text, style);
}

// A label is rasterised at the pixels a point of it covers where it is shown: the length of its
// box's edges on the destination (through every scale and squeeze above it, and the output's
// density) over their length in points; the larger of the two, so neither axis is magnified.
// Quarter steps, so a resize by a few pixels does not re-render them all.
float SdlRenderBackend::labelDensity(const DrawCommand& c, Size box) const {
    auto pixels = [this](Vec2 from, Vec2 to) {
        return std::hypot((to.x - from.x) * dest_.sx, (to.y - from.y) * dest_.sy);
    };
    float d = 1.f;
    if (box.width > 0.f && box.height > 0.f)
        d = std::max(pixels(c.v[0].pos, c.v[1].pos) / box.width, pixels(c.v[0].pos, c.v[3].pos) / box.height);
    return std::clamp(std::round(d * 4.f) / 4.f, 0.25f, kMaxLabelDensity);
}

void SdlRenderBackend::text(const DrawCommand& c) {
    const LabelText* label = c.text;
    if (!label) return;
    const float density = labelDensity(c, label->box);
    TextEntry& e = labels_[label->id];
    e.lastFrame = frame_;
    // Ids are never reused, so the revision alone tells whether the image is current.
    const bool fresh = e.style && e.revision == label->revision && e.density == density;
    if (!fresh) {
        flush();
        e.revision = label->revision;
        e.text = label->text;
        e.style = std::make_unique<LabelStyle>(label->style);
        e.density = density;
        e.changedFrame = frame_;
        int firstRow = 0;
        if (!text_->renderInto(e.block, e.text, *e.style, label->box, density, firstRow)) {
            if (e.texture) SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        } else {
            upload(e, firstRow);
        }
    }
    // A label that has stopped changing is not being typed into: its texture is all it needs.
    if (fresh && !e.block.image.empty() && frame_ - e.changedFrame > kLabelTypingFrames) e.block = {};
    if (!e.texture) return;
    DrawCommand q = c;
    q.op = DrawOp::Quad;
    q.blend = BlendFunc::alphaPremultiplied();
    quad(q, e.texture);
}

// Sends a label's pixels to its texture: only the rows from firstRow down when the texture
// already holds the rest.
void SdlRenderBackend::upload(TextEntry& e, int firstRow) {
    const Image& img = e.block.image;
    int w = 0, h = 0;
    if (e.texture) SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h);
    if (!customBlends_ || w != img.width || h != img.height) {
        firstRow = 0;
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                                      img.height);
        if (!e.texture) return;
    }
    if (firstRow >= img.height) return;
    if (!customBlends_) {
        const std::vector<uint8_t> px = straightened(img);
        SDL_UpdateTexture(e.texture, nullptr, px.data(), img.width * 4);
        return;
    }
    const SDL_Rect rows{0, firstRow, img.width, img.height - firstRow};
    SDL_UpdateTexture(e.texture, &rows, img.pixels.data() + size_t(firstRow) * img.width * 4, img.width * 4);
}

void SdlRenderBackend::dropTextCache() {
    flush();
    for (auto& [l, e] : labels_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    labels_.clear();
}

void SdlRenderBackend::sweepLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastFrame > kLabelKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
            heapHoles_ = true;
        } else {
            ++it;
        }
    }
}

}  // namespace petal
