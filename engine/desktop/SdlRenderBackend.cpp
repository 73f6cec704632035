#include "engine/desktop/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_set>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Engine.h"
#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/TextRasterizer.h"
#include "engine/scene/Node.h"
#include "engine/scene/TexturesInUse.h"

namespace petal {

namespace {

constexpr uint64_t kLabelKeepFrames = 120;  // a label not drawn for this long loses its image
constexpr uint64_t kMaskKeepFrames = 30;
constexpr uint64_t kLabelTypingFrames = 60;   // a label unchanged this long drops its pixels
constexpr float kMaxLabelDensity = 8.f;       // pixels per point; a label blown up further is magnified
constexpr int kScratchStep = 64;              // pixels
constexpr uint64_t kTextureSweepFrames = 60;  // how often, and how long unseen, before a texture may go
// Heap blocks at least this large get a mapping of their own (glibc's malloc only).
[[maybe_unused]] constexpr int kOwnMappingBytes = 256 << 10;

SDL_BlendMode premultipliedMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Multiplies the destination (colour and alpha) by the source's alpha: applies a clip mask.
SDL_BlendMode maskMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

bool supportsCustomBlends(SDL_Renderer* r) {
    SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const SDL_BlendMode erase = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Clip masks are thresholded with a subtracting blend.
    const SDL_BlendMode subtract =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
    const bool ok = SDL_SetTextureBlendMode(probe, erase) == 0 &&
                    SDL_SetTextureBlendMode(probe, maskMode()) == 0 &&
                    SDL_SetTextureBlendMode(probe, subtract) == 0;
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
    if (const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        wanted && *wanted && driverIndex(wanted) >= 0) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, driverIndex(wanted), SDL_RENDERER_TARGETTEXTURE))
            return r;
    }
    std::vector<int> order;
    order.push_back(driverIndex("opengl"));
    order.push_back(driverIndex("opengles2"));
    for (int index : order) {
        if (index < 0) continue;
        SDL_Renderer* r =
            SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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
    if (rendererName().rfind("opengl", 0) == 0) {
        detachTexture_ = reinterpret_cast<void (*)(unsigned, unsigned, unsigned, unsigned, int)>(
            SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    canvas_ = Size(float(w), float(h));
    text_ = std::make_unique<TextRasterizer>(
        [](const std::string& file) {
            return hasEngine() ? engine().files().assetPath(file) : std::string();
        },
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
    SDL_Window* window = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) window = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? makeRenderer(window) : nullptr;
    if (!r) {
        if (error) *error = std::string("cannot create an offscreen renderer: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        return nullptr;
    }
    auto backend = std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(window, r, true));
    if (backend->rendererName().rfind("opengl", 0) == 0) {
        backend->glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    return backend;
}

bool keepVideoUp(const char* driver, std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
#ifdef __GLIBC__
    // Images (decoded pixels, then the GL driver's copy) are blocks of megabytes that come and go
    // with the scenes. After the first such block is freed glibc would carve later ones from the
    // heap, where the space between them stays resident until trimmed; with a fixed threshold
    // each block over it has a mapping of its own, handed back when freed. Nothing the renderer
    // allocates every frame is that large.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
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
    for (auto& [id, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [id, t] : targets_) SDL_DestroyTexture(t);
    for (auto& [l, e] : labels_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, m] : masks_)
        if (m.texture) SDL_DestroyTexture(m.texture);
    for (auto& [k, e] : composites_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (const Scratch& s : freeScratch_) SDL_DestroyTexture(s.texture);
    if (rinse_) SDL_DestroyTexture(rinse_);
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

void SdlRenderBackend::present() {
    presentPending_ = true;
    if (!glFinish_) return;
    SDL_RenderFlush(renderer_);
    glFinish_();
}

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
    const ResolutionPolicy policy =
        hasEngine() ? engine().director().resolutionPolicy() : ResolutionPolicy::ExactFit;
    // The canvas is fitted in the shape it is shown in, then drawn straight at the output's
    // pixels, so nothing is scaled after drawing. Whole pixels for its edges keep the bars crisp.
    const Vec2 stretch = hasEngine() ? engine().director().canvasStretch() : Vec2(1, 1);
    const Rect view = fitCanvasToView(Size(canvas.width * stretch.x, canvas.height * stretch.y),
                                      Size(float(d.width), float(d.height)), policy);
    const int x0 = int(std::lround(view.minX())), x1 = int(std::lround(view.maxX()));
    const int y0 = int(std::lround(view.minY())), y1 = int(std::lround(view.maxY()));
    d.sx = float(x1 - x0) / canvas.width;
    d.sy = float(y1 - y0) / canvas.height;
    d.originX = float(x0);
    d.originY = float(y1);
    d.viewW = d.width;
    d.viewH = d.height;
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
    // A scene shown for the first time uploads its images now: the last one's go first, so
    // the two scenes' images are never held together.
    if (hasEngine() && engine().director().shownScene() != shownScene_) {
        shownScene_ = engine().director().shownScene();
        releaseUnusedTextures(true);
    }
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
    if (d.target) drewIntoSurface_ = true;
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
    d.width = d.viewW = t.width();
    d.height = d.viewH = t.height();
    d.originY = float(d.height);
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
                if (c.op == DrawOp::Text)
                    text(c);
                else
                    quad(c, c.texture ? sdlTexture(*c.texture) : nullptr);
                break;
            case DrawOp::ClipBegin:
                // A clip inside content that cannot show is passed over whole, and so is one laid
                // over from a kept composite.
                if ((clip && clip->skipContent) || (drawable && !beginClip(cmds, i))) {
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
                SDL_SetRenderDrawColor(
                    renderer_, uint8_t(std::clamp(c.clearColor.r * c.clearColor.a, 0.f, 1.f) * 255.f + .5f),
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
    for (const auto& [k, mode] : blendModes_)
        if (k == code) return mode;
    int mode = -1;
    if (customBlends_) {
        // Alpha follows the usual "over" rule when the colour uses source alpha, so render
        // targets keep a meaningful alpha channel.
        const SDL_BlendFactor srcA =
            b.src == BlendFactor::SrcAlpha ? SDL_BLENDFACTOR_ONE : sdlBlendFactor(b.src);
        mode = int(SDL_ComposeCustomBlendMode(sdlBlendFactor(b.src), sdlBlendFactor(b.dst),
                                              SDL_BLENDOPERATION_ADD, srcA, sdlBlendFactor(b.dst),
                                              SDL_BLENDOPERATION_ADD));
    } else if (b.dst == BlendFactor::OneMinusSrcAlpha &&
               (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha)) {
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
        out.position.x = dest_.originX + v.pos.x * dest_.sx - float(dest_.ox);
        out.position.y = dest_.originY - v.pos.y * dest_.sy - float(dest_.oy);
        Color4B col = geometryStencil ? Color4B{255, 255, 255, 255} : v.color;
        if (premultiply && col.a != 255)
            col = {mul255(col.r, col.a), mul255(col.g, col.a), mul255(col.b, col.a), col.a};
        out.color = SDL_Color{col.r, col.g, col.b, col.a};
        out.tex_coord.x = v.uv.x;
        out.tex_coord.y = v.uv.y;
        vertices_.push_back(out);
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
    if (auto it = textures_.find(t.id()); it != textures_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    const Image& img = t.image();
    SDL_Texture* tex = nullptr;
    if (!img.empty() && img.pixels.size() >= size_t(img.width) * img.height * 4) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width,
                                img.height);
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
    textures_[t.id()] = ImageEntry{tex, tex ? size_t(img.width) * img.height * 4 : 0, frame_};
    if (tex) t.dropPixels();
    heapHoles_ = true;
    return tex;
}

SDL_Texture* SdlRenderBackend::targetTexture(const Texture& t) {
    if (auto it = targets_.find(t.id()); it != targets_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (t.width() > 0 && t.height() > 0) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, t.width(),
                                t.height());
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
        if (it->second) destroyTarget(it->second);
        targets_.erase(it);
    }
    if (auto it = textures_.find(t.id()); it != textures_.end()) releaseImage(it);
}

void SdlRenderBackend::releaseImage(std::unordered_map<uint64_t, ImageEntry>::iterator it) {
    flush();
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    heapHoles_ = true;
    letGoOfReleasedImages();
}

// Mesa's software rasteriser holds on to every image drawn into the last render surface until
// something is drawn into a surface again; an image deleted meanwhile stays in memory. After
// the spa and the card no surface may be drawn into for the rest of the story, so their
// images, released at the next scene change, would be kept to the end. Clearing a one-pixel
// surface of our own makes the driver let them go.
void SdlRenderBackend::letGoOfReleasedImages() {
    if (!drewIntoSurface_) return;
    if (!rinse_)
        rinse_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!rinse_) return;
    const Dest current = dest_;
    flush();
    SDL_SetRenderTarget(renderer_, rinse_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
    drewIntoSurface_ = false;
    setDest(current);
}

// SDL's GL renderers keep one framebuffer per surface size and leave the last surface drawn
// into attached to it; GL frees a deleted texture only once no framebuffer holds it. Detached
// first, a surface's memory goes when it does, not when another of its size is drawn into.
void SdlRenderBackend::destroyTarget(SDL_Texture* t) {
    if (!t) return;
    if (detachTexture_ && t != dest_.target) {
        const Dest current = dest_;
        flush();
        if (SDL_SetRenderTarget(renderer_, t) == 0) {
            SDL_RenderFlush(renderer_);
            constexpr unsigned kFramebuffer = 0x8D40, kColorAttachment0 = 0x8CE0, kTexture2D = 0x0DE1;
            detachTexture_(kFramebuffer, kColorAttachment0, kTexture2D, 0, 0);
        }
        setDest(current);
    }
    SDL_DestroyTexture(t);
}

size_t SdlRenderBackend::textureBytes() const {
    size_t n = 0;
    for (const auto& [id, e] : textures_) n += e.bytes;
    return n;
}

bool SdlRenderBackend::holdsTexture(const Texture& t) const {
    auto it = textures_.find(t.id());
    return it != textures_.end() && it->second.texture;
}

void SdlRenderBackend::releaseUnusedTextures(bool sceneChanged) {
    if (!hasEngine() || (!sceneChanged && frame_ % kTextureSweepFrames != 0)) return;
    std::unordered_set<uint64_t> held;
    collectTexturesInUse(engine().director().runningScene(), held);
    collectTexturesInUse(engine().director().shownScene(), held);
    std::vector<std::pair<uint64_t, uint64_t>> idle;  // (last frame drawn, id), not held by the scenes
    for (const auto& [id, e] : textures_) {
        if (e.texture && !held.count(id) && (sceneChanged || frame_ - e.lastFrame >= kTextureSweepFrames))
            idle.emplace_back(e.lastFrame, id);
    }
    std::sort(idle.begin(), idle.end(), std::greater<>());
    size_t kept = 0;
    for (const auto& [last, id] : idle) {
        auto it = textures_.find(id);
        if (kept + it->second.bytes <= recentTextureBudget_) {
            kept += it->second.bytes;
            continue;
        }
        releaseImage(it);
    }
    // Freed now, the space goes to the new scene's images; the regular sweep trims what is left.
    if (sceneChanged) return;
#ifdef __GLIBC__
    // Decoded images freed after their upload and released textures otherwise stay in the
    // heap, and the process keeps their pages.
    if (heapHoles_) malloc_trim(0);
#endif
    heapHoles_ = false;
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
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) !=
        0) {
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
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) !=
        0) {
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

void SdlRenderBackend::sweepCaches() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastFrame > kLabelKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
            heapHoles_ = true;
        } else {
            ++it;
        }
    }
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
    releaseUnusedTextures(false);
}

// ---- clipping ------------------------------------------------------------------------------
// Everything stays on the GPU. The stencil is drawn into a scratch surface covering just its
// extent; blends then turn its alpha into a binary mask (subtract the threshold, double eight
// times so any alpha left reaches one, flip when inverted), kept while the stencil stays the
// same. The content is drawn into a second scratch surface, multiplied by the mask and laid
// over the destination.

namespace {

// Keeps the colour; alpha becomes destination alpha minus the source's (at least zero). SDL 2
// hands REV_SUBTRACT to GL as its reverse subtract, destination minus source, whatever its
// header says; the clipping pixel tests hold it to that. Colour and alpha use the same
// operation, as SDL's desktop GL renderer takes no other.
SDL_BlendMode subtractAlphaMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
}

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

}  // namespace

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
    if (!clip.cachedMask) {
        clip.mask = scratch(clip.rect[2], clip.rect[3]);
        if (!clip.mask) {
            clip.active = false;
        } else {
            setDest(windowOnto(dest_, clip.mask, clip.rect));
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
    const int w = clip.rect[2], h = clip.rect[3];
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
    // Content outside a plain mask's extent never shows, so it is not rasterised either.
    const Dest& o = clip.outer;
    const int whole[4] = {o.ox, o.oy, o.viewW, o.viewH};
    std::copy_n(clip.inverted ? whole : clip.rect, 4, clip.area);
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
    if (mask) {
        // content *= mask over the stencil's extent; an inverted mask passes everything outside it.
        const SDL_Rect from{0, 0, clip.rect[2], clip.rect[3]};
        const SDL_Rect to{clip.rect[0] - clip.area[0], clip.rect[1] - clip.area[1], clip.rect[2],
                          clip.rect[3]};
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

}  // namespace petal
