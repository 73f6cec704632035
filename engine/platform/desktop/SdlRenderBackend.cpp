#include "engine/platform/desktop/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/platform/desktop/TextRasterizer.h"
#include "engine/scene/Label.h"

namespace petal {

namespace {

constexpr uint64_t kLabelKeepFrames = 120;  // a label not drawn for this long loses its image
constexpr uint64_t kMaskKeepFrames = 30;

SDL_BlendFactor sdlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One: return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstColor: return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode premultipliedMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies the destination (colour and alpha) by the source's alpha: applies a clip mask.
SDL_BlendMode maskMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool supportsCustomBlends(SDL_Renderer* r) {
    SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const SDL_BlendMode erase =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const bool ok = SDL_SetTextureBlendMode(probe, erase) == 0 && SDL_SetTextureBlendMode(probe, maskMode()) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

int driverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// Prefers the OpenGL renderers (render targets and custom blends); the software renderer is the
// last resort.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A driver named in SDL_RENDER_DRIVER is honoured as asked, even without custom blends.
    if (const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER); wanted && *wanted && driverIndex(wanted) >= 0) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, driverIndex(wanted), SDL_RENDERER_TARGETTEXTURE)) return r;
    }
    std::vector<int> order;
    order.push_back(driverIndex("opengl"));
    order.push_back(driverIndex("opengles2"));
    for (int index : order) {
        if (index < 0) continue;
        SDL_Renderer* r = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!r) continue;
        if (supportsCustomBlends(r)) return r;
        SDL_DestroyRenderer(r);
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE)) return r;
    return SDL_CreateRenderer(window, driverIndex("software"), 0);
}

uint8_t mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

// FNV-1a over the fields that decide a stencil's pixels.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
};

std::vector<uint8_t> straightened(const Image& img) {
    std::vector<uint8_t> px = img.pixels;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
    return px;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------

SdlRenderBackend::SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer, bool ownsWindow)
    : window_(window), renderer_(renderer), ownsWindow_(ownsWindow) {
    customBlends_ = supportsCustomBlends(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    canvas_ = Size(float(w), float(h));
    text_ = std::make_unique<TextRasterizer>(
        [](const std::string& file) { return hasEngine() ? engine().files().assetPath(file) : std::string(); },
        [this](const std::string& line) { note(line); });
    if (!customBlends_) {
        note("renderer '" + rendererName() +
             "' has no custom blend modes: erasing and clipping are drawn without them");
    }
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createForWindow(SDL_Window* window, std::string* error) {
    SDL_Renderer* r = window ? makeRenderer(window) : nullptr;
    if (!r) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(window, r, false));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createOffscreen(Size size, std::string* error) {
    std::string why;
    if (!keepVideoUp("offscreen", &why)) {
        if (error) *error = "no offscreen video: " + why;
        return nullptr;
    }
    const int w = std::max(1, int(std::lround(size.width))), h = std::max(1, int(std::lround(size.height)));
    SDL_Window* window =
        SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) window = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? makeRenderer(window) : nullptr;
    if (!r) {
        if (error) *error = std::string("cannot create an offscreen renderer: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(window, r, true));
}

bool keepVideoUp(const char* driver, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    const int status = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (status != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Holding the GL library keeps the driver loaded when the last window goes, so making a
    // second renderer is quick and the GL stack is not torn down and rebuilt.
    SDL_GL_LoadLibrary(nullptr);
    return true;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, t] : textures_) if (t) SDL_DestroyTexture(t);
    for (auto& [id, t] : targets_) SDL_DestroyTexture(t);
    for (auto& [l, e] : labels_) if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, m] : masks_) if (m.texture) SDL_DestroyTexture(m.texture);
    for (auto& [sz, t] : freeScratch_) SDL_DestroyTexture(t);
    text_.reset();
    SDL_DestroyRenderer(renderer_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlRenderBackend::note(const std::string& line) {
    if (!hasEngine()) {
        pendingNotes_.push_back(line);
        return;
    }
    for (const auto& l : pendingNotes_) engine().log().write("render", l);
    pendingNotes_.clear();
    engine().log().write("render", line);
}

// ---- frames --------------------------------------------------------------------------------

void SdlRenderBackend::swapNow() {
    if (!presentPending_) return;
    presentPending_ = false;
    SDL_RenderPresent(renderer_);
}

// ---- view: where the canvas lies in the window ------------------------------------------

SdlRenderBackend::Dest SdlRenderBackend::windowDest() const {
    Dest d;
    SDL_GetRendererOutputSize(renderer_, &d.width, &d.height);
    Size canvas = hasEngine() ? engine().director().designSize() : canvas_;
    if (canvas.width <= 0.f || canvas.height <= 0.f) canvas = Size(float(d.width), float(d.height));
    const ResolutionPolicy policy = hasEngine() ? engine().director().resolutionPolicy() : ResolutionPolicy::ExactFit;
    // Whole pixels for the canvas's edges, so the bars are crisp.
    const Rect view = fitCanvasToView(canvas, Size(float(d.width), float(d.height)), policy);
    const int x0 = int(std::lround(view.minX())), x1 = int(std::lround(view.maxX()));
    const int y0 = int(std::lround(view.minY())), y1 = int(std::lround(view.maxY()));
    d.sx = float(x1 - x0) / canvas.width;
    d.sy = float(y1 - y0) / canvas.height;
    d.ox = float(x0);
    d.oy = float(y1);
    // Nothing of the scene (an image above the canvas's top edge, say) draws into the bars.
    if (x0 > 0 || y0 > 0 || x1 < d.width || y1 < d.height) {
        d.scissor[0] = x0, d.scissor[1] = y0, d.scissor[2] = x1 - x0, d.scissor[3] = y1 - y0;
    }
    return d;
}

void SdlRenderBackend::clearWindow() {
    const Color4B bars = hasEngine() ? engine().director().backgroundColor() : Color4B{0, 0, 0, 255};
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(renderer_);  // the whole window, whatever the clip rectangle
}

void SdlRenderBackend::execute(const DrawList& list) {
    if (hasEngine() && !pendingNotes_.empty()) {
        for (const auto& l : pendingNotes_) engine().log().write("render", l);
        pendingNotes_.clear();
    }
    swapNow();
    ++frame_;
    setDest(windowDest());
    clearWindow();
    run(list.commands(), true);
    flush();
    sweepCaches();
}

void SdlRenderBackend::flushToTarget(const DrawList& list) {
    flush();
    const Dest saved = dest_;
    run(list.commands(), false);
    flush();
    targetStack_.clear();
    setDest(saved);
}

void SdlRenderBackend::setDest(const Dest& d) {
    flush();
    dest_ = d;
    SDL_SetRenderTarget(renderer_, d.target);
    if (d.scissor[2] > 0) {
        const SDL_Rect r{d.scissor[0], d.scissor[1], d.scissor[2], d.scissor[3]};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);  // a window whose bars went away draws everywhere again
    }
}

SdlRenderBackend::Dest SdlRenderBackend::targetDest(const Texture& t) {
    Dest d;
    d.target = targetTexture(t);
    d.width = t.width();
    d.height = t.height();
    d.oy = float(d.height);
    return d;
}

void SdlRenderBackend::run(const std::vector<DrawCommand>& cmds, bool toWindow) {
    const size_t baseTargets = targetStack_.size();
    const size_t baseClips = clips_.size();
    for (size_t i = 0; i < cmds.size(); ++i) {
        const DrawCommand& c = cmds[i];
        // Outside a target, a flushed recording has nowhere to draw.
        const bool drawable = toWindow || targetStack_.size() > baseTargets;
        Clip* clip = clips_.size() > baseClips ? &clips_.back() : nullptr;
        switch (c.op) {
            case DrawOp::Quad:
            case DrawOp::Text:
                if (!drawable) break;
                // A stencil is not drawn when its mask is already known or cannot be used.
                if (clip && !clip->inContent && (!clip->active || clip->cachedMask)) break;
                if (clip && clip->skipContent) break;
                if (c.op == DrawOp::Text) text(c);
                else quad(c, c.texture ? sdlTexture(*c.texture) : nullptr);
                break;
            case DrawOp::ClipBegin:
                if (clip && clip->skipContent) {
                    // A clip inside content that cannot show is passed over whole.
                    for (int depth = 0; i + 1 < cmds.size(); ++i) {
                        const DrawOp op = cmds[i + 1].op;
                        if (op == DrawOp::ClipBegin) ++depth;
                        if (op == DrawOp::ClipEnd && depth-- == 0) {
                            ++i;
                            break;
                        }
                    }
                    break;
                }
                if (drawable) beginClip(cmds, i);
                break;
            case DrawOp::ClipContent:
                if (clip) clipContent();
                break;
            case DrawOp::ClipEnd:
                if (clip) endClip();
                break;
            case DrawOp::TargetBegin:
                if (!c.texture || !c.texture->isRenderTarget()) break;
                flush();
                targetStack_.push_back(dest_);
                setDest(targetDest(*c.texture));
                break;
            case DrawOp::TargetClear:
                if (targetStack_.size() <= baseTargets) break;
                flush();
                SDL_SetRenderDrawColor(renderer_, uint8_t(std::clamp(c.clearColor.r * c.clearColor.a, 0.f, 1.f) * 255.f + .5f),
                                       uint8_t(std::clamp(c.clearColor.g * c.clearColor.a, 0.f, 1.f) * 255.f + .5f),
                                       uint8_t(std::clamp(c.clearColor.b * c.clearColor.a, 0.f, 1.f) * 255.f + .5f),
                                       uint8_t(std::clamp(c.clearColor.a, 0.f, 1.f) * 255.f + .5f));
                SDL_RenderClear(renderer_);
                break;
            case DrawOp::TargetEnd:
                if (targetStack_.size() <= baseTargets) break;
                flush();
                setDest(targetStack_.back());
                targetStack_.pop_back();
                break;
        }
    }
    // A list that forgot to close what it opened still leaves the backend where it started.
    while (clips_.size() > baseClips) endClip();
    while (targetStack_.size() > baseTargets) {
        setDest(targetStack_.back());
        targetStack_.pop_back();
    }
}

// ---- quads ---------------------------------------------------------------------------------

int SdlRenderBackend::blendMode(BlendFunc b) {
    const uint64_t code = uint64_t(b.src) << 8 | uint64_t(b.dst);
    for (const auto& [k, mode] : blendModes_) if (k == code) return mode;
    int mode = -1;
    if (customBlends_) {
        // Alpha follows the usual "over" rule when the colour uses source alpha, so render
        // targets keep a meaningful alpha channel.
        const SDL_BlendFactor srcA = b.src == BlendFactor::SrcAlpha ? SDL_BLENDFACTOR_ONE : sdlFactor(b.src);
        mode = int(SDL_ComposeCustomBlendMode(sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD, srcA,
                                              sdlFactor(b.dst), SDL_BLENDOPERATION_ADD));
    } else if (b.dst == BlendFactor::OneMinusSrcAlpha && (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha)) {
        mode = SDL_BLENDMODE_BLEND;  // textures are uploaded with straight alpha in this mode
    } else if (b.dst == BlendFactor::One && (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha)) {
        mode = SDL_BLENDMODE_ADD;
    }
    blendModes_.emplace_back(code, mode);
    return mode;
}

void SdlRenderBackend::quad(const DrawCommand& c, SDL_Texture* texture) {
    if (c.texture && !texture) return;  // image that cannot be shown
    Clip* clip = clips_.empty() ? nullptr : &clips_.back();
    const bool inStencil = clip && !clip->inContent;
    const bool geometryStencil = inStencil && clip->geometryOnly;
    if (geometryStencil) texture = nullptr;
    int mode = geometryStencil ? int(premultipliedMode()) : blendMode(c.blend);
    if (mode < 0) {
        if (!warnedNoBlend_) {
            warnedNoBlend_ = true;
            note("renderer '" + rendererName() + "' cannot draw a custom blend; such quads are skipped");
        }
        return;
    }
    if (batchOpen_ && (texture != batchTexture_ || mode != batchBlend_)) flush();
    batchOpen_ = true;
    batchTexture_ = texture;
    batchBlend_ = mode;

    // Premultiplied pipelines want premultiplied vertex colours; a source-alpha blend scales
    // the colour itself.
    const bool premultiply = customBlends_ && c.blend.src != BlendFactor::SrcAlpha;
    const int base = int(vertices_.size());
    for (int k = 0; k < 4; ++k) {
        const Vertex& v = c.v[k];
        SDL_Vertex out;
        out.position.x = dest_.ox + v.pos.x * dest_.sx;
        out.position.y = dest_.oy - v.pos.y * dest_.sy;
        Color4B col = geometryStencil ? Color4B{255, 255, 255, 255} : v.color;
        if (premultiply && col.a != 255) col = {mul255(col.r, col.a), mul255(col.g, col.a), mul255(col.b, col.a), col.a};
        out.color = SDL_Color{col.r, col.g, col.b, col.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        vertices_.push_back(out);
        if (inStencil) {
            clip->minX = std::min(clip->minX, out.position.x);
            clip->maxX = std::max(clip->maxX, out.position.x);
            clip->minY = std::min(clip->minY, out.position.y);
            clip->maxY = std::max(clip->maxY, out.position.y);
        }
    }
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void SdlRenderBackend::flush() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (indices_.empty()) return;
    if (batchTexture_) {
        SDL_SetTextureBlendMode(batchTexture_, SDL_BlendMode(batchBlend_));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BlendMode(batchBlend_));
    }
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

// ---- textures ------------------------------------------------------------------------------

SDL_Texture* SdlRenderBackend::sdlTexture(const Texture& t) {
    if (t.isRenderTarget()) return targetTexture(t);
    if (auto it = textures_.find(t.id()); it != textures_.end()) return it->second;
    const Image& img = t.image();
    SDL_Texture* tex = nullptr;
    if (!img.empty() && img.pixels.size() >= size_t(img.width) * img.height * 4) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (tex) {
            if (customBlends_) {
                SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
            } else {
                const std::vector<uint8_t> px = straightened(img);
                SDL_UpdateTexture(tex, nullptr, px.data(), img.width * 4);
            }
        } else {
            note("cannot upload " + t.file() + ": " + SDL_GetError());
        }
    }
    // The GPU copy is all that is drawn from now on; keeping the decoded one doubles the memory.
    if (tex) t.dropPixels();
    textures_[t.id()] = tex;
    return tex;
}

SDL_Texture* SdlRenderBackend::targetTexture(const Texture& t) {
    if (auto it = targets_.find(t.id()); it != targets_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (t.width() > 0 && t.height() > 0) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, t.width(), t.height());
    }
    if (!tex) {
        note("cannot create a render target: " + std::string(SDL_GetError()));
        targets_[t.id()] = nullptr;
        return nullptr;
    }
    // A new surface starts transparent.
    flush();
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, dest_.target);
    targets_[t.id()] = tex;
    return tex;
}

void SdlRenderBackend::textureReleased(const Texture& t) {
    flush();
    if (auto it = targets_.find(t.id()); it != targets_.end()) {
        if (it->second) SDL_DestroyTexture(it->second);
        targets_.erase(it);
    }
    if (auto it = textures_.find(t.id()); it != textures_.end()) {
        if (it->second) SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }
}

SDL_Texture* SdlRenderBackend::scratch(int w, int h) {
    for (auto it = freeScratch_.begin(); it != freeScratch_.end(); ++it) {
        if (it->first == std::make_pair(w, h)) {
            SDL_Texture* t = it->second;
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
    freeScratch_.emplace_back(std::make_pair(w, h), t);
    while (freeScratch_.size() > 6) {
        SDL_DestroyTexture(freeScratch_.front().second);
        freeScratch_.erase(freeScratch_.begin());
    }
}

// ---- reading pixels ------------------------------------------------------------------------

Image SdlRenderBackend::readTarget(const Texture& target) {
    auto it = targets_.find(target.id());
    if (it == targets_.end() || !it->second) return RenderBackend::readTarget(target);
    flush();
    Image img;
    img.width = target.width();
    img.height = target.height();
    img.pixels.resize(size_t(img.width) * img.height * 4);
    SDL_SetRenderTarget(renderer_, it->second);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) != 0) {
        img = {};
    }
    SDL_SetRenderTarget(renderer_, dest_.target);
    return img;
}

Image SdlRenderBackend::readFrame() {
    flush();
    Image img;
    SDL_GetRendererOutputSize(renderer_, &img.width, &img.height);
    if (img.empty()) return {};
    img.pixels.resize(size_t(img.width) * img.height * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) != 0) {
        img = {};
    }
    SDL_SetRenderTarget(renderer_, dest_.target);
    // What a screen shows is opaque, whatever the back buffer keeps in its alpha.
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

// ---- labels --------------------------------------------------------------------------------

TextMetrics SdlRenderBackend::measureText(const std::string& text, const LabelStyle& style) {
    TextMetrics m;
    if (text_->measure(text, style, m)) return m;
    return estimateTextMetrics(text, style);
}

void SdlRenderBackend::text(const DrawCommand& c) {
    const LabelText* label = c.text;
    if (!label) return;
    // Labels are drawn at the output's pixel density, in quarter steps so a resize by a few
    // pixels does not re-render them all.
    const float density = dest_.target ? 1.f : std::max(0.25f, std::round(std::max(dest_.sx, dest_.sy) * 4.f) / 4.f);
    TextEntry& e = labels_[label->id];
    e.lastFrame = frame_;
    // Ids are never reused, so the revision alone tells whether the image is current.
    const bool fresh = e.style && e.revision == label->revision && e.density == density;
    if (!fresh) {
        if (e.texture) {
            flush();
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        e.revision = label->revision;
        e.text = label->text;
        e.style = std::make_unique<LabelStyle>(label->style);
        e.density = density;
        const Image img = text_->render(e.text, *e.style, label->box, density);
        if (!img.empty()) {
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
            if (e.texture) {
                if (customBlends_) {
                    SDL_UpdateTexture(e.texture, nullptr, img.pixels.data(), img.width * 4);
                } else {
                    const std::vector<uint8_t> px = straightened(img);
                    SDL_UpdateTexture(e.texture, nullptr, px.data(), img.width * 4);
                }
            }
        }
    }
    if (!e.texture) return;
    DrawCommand q = c;
    q.op = DrawOp::Quad;
    q.blend = BlendFunc::alphaPremultiplied();
    quad(q, e.texture);
}

void SdlRenderBackend::dropTextCache() {
    flush();
    for (auto& [l, e] : labels_) if (e.texture) SDL_DestroyTexture(e.texture);
    labels_.clear();
}

void SdlRenderBackend::sweepCaches() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastFrame > kLabelKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = masks_.begin(); it != masks_.end();) {
        if (frame_ - it->second.lastFrame > kMaskKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = masks_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- clipping ------------------------------------------------------------------------------
// The stencil is drawn into a scratch surface and read back once; the pixels whose alpha is
// over the threshold become a binary mask (cached while the stencil stays the same). The
// content is drawn into a second scratch surface, multiplied by the mask, and laid over the
// destination.

void SdlRenderBackend::beginClip(const std::vector<DrawCommand>& cmds, size_t at) {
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
            note("renderer '" + rendererName() + "' cannot mask: clipping nodes draw their content unclipped");
        }
        clip.active = false;
        clips_.push_back(clip);
        return;
    }
    Hasher h;
    h.add(dest_.width);
    h.add(dest_.height);
    h.add(dest_.sx);
    h.add(dest_.sy);
    h.add(dest_.ox);
    h.add(dest_.oy);
    h.add(clip.threshold);
    h.add(clip.inverted);
    for (size_t j = at + 1; j < contentAt; ++j) {
        const DrawCommand& s = cmds[j];
        if (s.op != DrawOp::Quad || (s.texture && s.texture->isRenderTarget())) clip.cacheable = false;
        h.add(s.op);
        h.add(s.texture ? s.texture->id() : 0);
        h.add(s.blend.src);
        h.add(s.blend.dst);
        for (const Vertex& v : s.v) {
            h.add(v.pos.x);
            h.add(v.pos.y);
            h.add(v.uv.x);
            h.add(v.uv.y);
            h.add(v.color);
        }
    }
    clip.key = h.h;
    if (clip.cacheable) {
        if (auto it = masks_.find(clip.key); it != masks_.end()) {
            it->second.lastFrame = frame_;
            clip.cachedMask = true;
        }
    }
    if (!clip.cachedMask) {
        clip.mask = scratch(dest_.width, dest_.height);
        if (!clip.mask) {
            clip.active = false;
        } else {
            Dest d = dest_;
            d.target = clip.mask;
            setDest(d);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
        }
    }
    clips_.push_back(clip);
}

void SdlRenderBackend::clipContent() {
    flush();
    Clip& clip = clips_.back();
    if (clip.inContent) return;  // a second marker changes nothing
    clip.inContent = true;
    if (!clip.active) return;  // content goes straight to the destination
    if (!clip.cachedMask) {
        // Read back only the part of the surface the stencil touched; the mask covers just that.
        const int x0 = std::clamp(int(std::floor(clip.minX)), 0, dest_.width);
        const int y0 = std::clamp(int(std::floor(clip.minY)), 0, dest_.height);
        const int x1 = std::clamp(int(std::ceil(clip.maxX)), 0, dest_.width);
        const int y1 = std::clamp(int(std::ceil(clip.maxY)), 0, dest_.height);
        MaskEntry m;
        m.lastFrame = frame_;
        if (x1 > x0 && y1 > y0) {
            const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            std::vector<uint8_t> px(size_t(r.w) * r.h * 4);
            if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px.data(), r.w * 4) == 0) {
                const float limit = clip.geometryOnly ? 0.f : clip.threshold * 255.f;
                for (size_t i = 0; i < px.size(); i += 4) {
                    const bool in = float(px[i + 3]) > limit;
                    px[i] = px[i + 1] = px[i + 2] = px[i + 3] = (in != clip.inverted) ? 255 : 0;
                }
                m.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
                if (m.texture) {
                    SDL_UpdateTexture(m.texture, nullptr, px.data(), r.w * 4);
                    SDL_SetTextureBlendMode(m.texture, maskMode());
                    m.rect[0] = r.x, m.rect[1] = r.y, m.rect[2] = r.w, m.rect[3] = r.h;
                }
            }
        }
        giveBack(clip.mask);
        clip.mask = nullptr;
        // Uncacheable masks get a key of their own so they go at the end of the clip.
        if (!clip.cacheable) clip.key = ~uint64_t(0) - clips_.size();
        if (auto old = masks_.find(clip.key); old != masks_.end() && old->second.texture) {
            SDL_DestroyTexture(old->second.texture);
        }
        masks_[clip.key] = m;
    }
    const MaskEntry& mask = masks_[clip.key];
    if (!clip.inverted && !mask.texture) {
        // Nothing of the stencil passed: the content cannot show, so it is not drawn at all.
        clip.active = false;
        clip.skipContent = true;
        setDest(clip.outer);
        return;
    }
    clip.content = scratch(clip.outer.width, clip.outer.height);
    if (!clip.content) {
        clip.active = false;
        setDest(clip.outer);
        return;
    }
    Dest d = clip.outer;
    d.target = clip.content;
    d.scissor[2] = 0;
    SDL_SetRenderTarget(renderer_, d.target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Content outside a plain mask's extent never shows, so it is not rasterised either.
    if (!clip.inverted) std::copy(mask.rect, mask.rect + 4, d.scissor);
    setDest(d);
}

void SdlRenderBackend::endClip() {
    flush();
    const Clip clip = clips_.back();
    clips_.pop_back();
    giveBack(clip.mask);  // only still held when the list had no content marker
    if (!clip.active || !clip.content) {
        setDest(clip.outer);
        return;
    }
    auto m = masks_.find(clip.key);
    SDL_Rect area{0, 0, clip.outer.width, clip.outer.height};
    if (m != masks_.end() && m->second.texture) {
        const SDL_Rect r{m->second.rect[0], m->second.rect[1], m->second.rect[2], m->second.rect[3]};
        SDL_RenderCopy(renderer_, m->second.texture, nullptr, &r);  // content *= mask
        if (!clip.inverted) area = r;
    }
    setDest(clip.outer);
    SDL_SetTextureBlendMode(clip.content, premultipliedMode());
    SDL_RenderCopy(renderer_, clip.content, &area, &area);
    giveBack(clip.content);
    if (!clip.cacheable && m != masks_.end()) {
        if (m->second.texture) SDL_DestroyTexture(m->second.texture);
        masks_.erase(m);
    }
}

}  // namespace petal
