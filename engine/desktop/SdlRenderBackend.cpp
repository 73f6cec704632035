#include "engine/desktop/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/desktop/SdlBlend.h"
#include "engine/desktop/SdlWorkarounds.h"
#include "engine/desktop/TextRasterizer.h"

namespace petal {

namespace {

bool supportsCustomBlends(SDL_Renderer* r) {
    SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    const SDL_BlendMode erase = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const bool ok =
        SDL_SetTextureBlendMode(probe, erase) == 0 && SDL_SetTextureBlendMode(probe, maskMode()) == 0 &&
        SDL_SetTextureBlendMode(probe, subtractAlphaMode()) == 0;  // clip masks are thresholded with it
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

}  // namespace
// ---- creation ------------------------------------------------------------------------------

SdlRenderBackend::SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer, bool ownsWindow)
    : window_(window), renderer_(renderer), ownsWindow_(ownsWindow) {
    customBlends_ = supportsCustomBlends(renderer_);
    lookUpDriverCalls();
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
    giveLargeBlocksMappingsOfTheirOwn();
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
    for (const auto& [id, r] : residency_.residents())
        if (r.handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(r.handle));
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

void SdlRenderBackend::clearWindow(bool viewCovered) {
    const Color4B bars = hasEngine() ? engine().director().backgroundColor() : Color4B{0, 0, 0, 255};
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    if (!viewCovered) {
        SDL_RenderClear(renderer_);  // the whole window, whatever the clip rectangle
        return;
    }
    // An opaque quad covers the view: only the bars around it need their colour.
    const int* v = dest_.scissor;
    if (v[2] <= 0) return;
    const SDL_Rect around[4] = {{0, 0, dest_.width, v[1]},
                                {0, v[1] + v[3], dest_.width, dest_.height - v[1] - v[3]},
                                {0, v[1], v[0], v[3]},
                                {v[0] + v[2], v[1], dest_.width - v[0] - v[2], v[3]}};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& r : around)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    const SDL_Rect view{v[0], v[1], v[2], v[3]};
    SDL_RenderSetClipRect(renderer_, &view);
}

void SdlRenderBackend::execute(const DrawList& list) {
    if (hasEngine() && !pendingNotes_.empty()) {
        for (const auto& l : pendingNotes_) engine().log().write("render", l);
        pendingNotes_.clear();
    }
    swapNow();
    keepPaceWithTheGpu();
    ++frame_;
    setDest(windowDest());
    followOutputDensity();
    // A scene shown for the first time uploads its images now: the last one's go first, so
    // the two scenes' images are never held together.
    if (residency_.shownSceneChanged()) releaseUnusedTextures(true);
    const std::vector<DrawCommand>& commands = planned(list, true);
    clearWindow(lastFill_.viewCovered);
    run(commands, true);
    flush();
    sweepCaches();
}

void SdlRenderBackend::flushToTarget(const DrawList& list) {
    flush();
    const Dest saved = dest_;
    run(planned(list, false), false);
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
    if (b == kReplaceBlend) return int(SDL_BLENDMODE_NONE);  // an opaque quad: blending would change nothing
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
    if (TextureResidency::Resident* r = residency_.find(t.id())) {
        r->lastFrame = frame_;
        return static_cast<SDL_Texture*>(r->handle);
    }
    const TextureResidency::Resident uploaded = uploadImage(t);
    residency_.add(t.id(), uploaded);
    heapHoles_ = true;
    return static_cast<SDL_Texture*>(uploaded.handle);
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
    releaseImage(t.id());
    coverage_.forget(t.id());
}

void SdlRenderBackend::releaseImage(uint64_t id) {
    const TextureResidency::Resident* r = residency_.find(id);
    if (!r) return;
    flush();
    if (r->handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(r->handle));
    residency_.remove(id);
    heapHoles_ = true;
    letGoOfReleasedImages();
}

void SdlRenderBackend::sweepCaches() {
    sweepLabels();
    sweepClipSurfaces();
    releaseUnusedTextures(false);
}

bool SdlRenderBackend::holdsTexture(const Texture& t) const {
    const TextureResidency::Resident* r = residency_.find(t.id());
    return r && r->handle;
}

void SdlRenderBackend::releaseUnusedTextures(bool sceneChanged) {
    const TextureResidency::Sweep sweep = residency_.sweep(frame_, sceneChanged);
    if (!sweep.ran) return;
    for (uint64_t id : sweep.release) releaseImage(id);
    // Freed now, the space goes to the new scene's images; the regular sweep trims what is left.
    if (sceneChanged) return;
    if (heapHoles_) giveFreedHeapBack();
    heapHoles_ = false;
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

}  // namespace petal
