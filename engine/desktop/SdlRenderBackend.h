#pragma once
// Executes draw lists on SDL_Renderer: quads batched by texture and blend through
// SDL_RenderGeometry, render targets, custom blends (erase), clipping by a stencil's alpha, and
// labels rasterised with SDL_ttf. The design canvas is placed in the output as the director's
// resolution policy says: stretched over it, or whole and centred with bars around it.
// SdlRenderBackend.cpp holds its core (creation, frames, the view, quads, images, read-back),
// SdlImageUpload.cpp the pictures' upload at the output's density, SdlClipping.cpp the clipping,
// SdlLabels.cpp the labels, SdlFill.cpp the fill pass each list goes through first,
// SdlWorkarounds.cpp the driver and process workarounds.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/desktop/TextRasterizer.h"
#include "engine/render/DrawList.h"
#include "engine/render/FillPass.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureResidency.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace petal {

// Starts SDL's video (on `driver` when given and video is not up yet) for the rest of the
// process: it is never shut down, as tearing the GL driver down and up again gains nothing.
bool keepVideoUp(const char* driver, std::string* error = nullptr);

class SdlRenderBackend : public RenderBackend {
public:
    // Draws into a window the caller owns (and keeps alive longer than the backend).
    // Null and *error set when no renderer can be made.
    static std::unique_ptr<SdlRenderBackend> createForWindow(SDL_Window* window,
                                                             std::string* error = nullptr);
    // A hidden window of `size` pixels on SDL's offscreen video driver (EGL), for pixels with no
    // display: headless screenshots and the render tests.
    static std::unique_ptr<SdlRenderBackend> createOffscreen(Size size, std::string* error = nullptr);
    ~SdlRenderBackend() override;

    void execute(const DrawList& list) override;
    // Marks the frame done; the swap happens at the start of the next frame (or swapNow), so
    // readFrame can still read the frame just drawn. An offscreen backend has no swap to pace
    // it, so it waits here for the GPU to finish the frame: queued frames would otherwise pile
    // up in the driver without bound.
    void present() override;
    void swapNow();
    void flushToTarget(const DrawList& list) override;
    Image readTarget(const Texture& target) override;
    Image readFrame() override;
    TextMetrics measureText(const std::string& text, const LabelStyle& style) override;
    void textureReleased(const Texture& t) override;
    void watchScenes(const ScenesOnShow* scenes) override { residency_.setScenes(scenes); }
    bool drawsPixels() const override { return true; }

    std::string rendererName() const;
    bool customBlends() const { return customBlends_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Drops every cached label image (e.g. after the window's pixel density changed).
    void dropTextCache();
    // Image textures on the GPU. Those the running scene holds are kept; of the rest, the most
    // recently drawn stay up to `bytes`, the others are released (and uploaded again if drawn).
    void setRecentTextureBudget(size_t bytes) { residency_.setBudget(bytes); }
    size_t textureBytes() const { return residency_.bytes(); }
    // The density pictures are uploaded at now: 1, or a denser file's where the window shows
    // them magnified (TextureDensity.h).
    int pictureDensity() const { return pictureDensity_; }
    bool holdsTexture(const Texture& t) const;
    // Surfaces clipping keeps between frames: cached masks, clipped composites and idle scratch
    // surfaces.
    size_t clipSurfaces() const { return masks_.size() + composites_.size() + freeScratch_.size(); }
    // Clipped composites kept because their stencil and content stayed the same from one frame
    // to the next.
    size_t keptComposites() const { return composites_.size(); }
    // Whether lists go through the fill pass (FillPass.h) before they are drawn; on unless turned
    // off, e.g. to compare pictures or frame times without it. What it did to the last list:
    void setFillPass(bool on) {
        if (on && !fillPass_) coverage_.forgetSurfaces();  // drawn into unseen meanwhile
        fillPass_ = on;
    }
    const FillCounts& lastFill() const { return lastFill_; }

private:
    struct Dest {
        SDL_Texture* target = nullptr;       // null: the window
        int width = 0, height = 0;           // pixels of the surface the canvas maps onto
        float sx = 1.f, sy = 1.f;            // pixels per canvas point
        float originX = 0.f, originY = 0.f;  // pixel of the canvas's lower-left corner (y down)
        int scissor[4] = {0, 0, 0, 0};       // x, y, w, h in pixels; w == 0: draw everywhere
        // A clip's scratch surface holds only a window of that surface: its top-left pixel
        // and its size.
        int ox = 0, oy = 0, viewW = 0, viewH = 0;
    };
    struct Clip {
        Dest outer;
        SDL_Texture* mask = nullptr;     // the stencil as drawn, then its thresholded alpha
        SDL_Texture* content = nullptr;  // what the clipping node's children draw
        int rect[4] = {0, 0, 0, 0};      // stencil extent (x, y, w, h) in the outer's unshifted pixels
        // Where the content can show: its own quads' extent, within the stencil's unless inverted.
        int area[4] = {0, 0, 0, 0};
        int maskRect[4] = {0, 0, 0, 0};  // what the mask surface covers: the extent, or the area alone
        bool cachedMask = false;
        bool drawnBefore = false;  // the same stencil was drawn within kMaskKeepFrames
        uint64_t key = 0;
        float threshold = 0.f;
        bool inverted = false, geometryOnly = false, active = true, cacheable = true;
        bool inContent = false;      // past the content marker
        bool skipContent = false;    // the mask is empty: the content cannot show
        uint64_t compositeKey = 0;   // stencil and content together; 0: the content cannot be kept
        bool keepComposite = false;  // the same composite was drawn the frame before
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        std::string text;
        std::unique_ptr<LabelStyle> style;
        float density = 0.f;
        uint64_t lastFrame = 0;
        TextRasterizer::Block block;  // the pixels, for text typed onto the end
        uint64_t changedFrame = 0;
    };
    struct MaskEntry {
        SDL_Texture* texture =
            nullptr;  // thresholded stencil; its top-left w x h pixels cover the clip's rect
        uint64_t lastFrame = 0;
    };

    struct CompositeEntry {
        SDL_Texture* texture = nullptr;  // the content times the mask; its top-left w x h pixels cover area
        int area[4] = {0, 0, 0, 0};
        uint64_t lastFrame = 0;
    };

    struct Scratch {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t freedFrame = 0;  // when it was last given back
    };

    SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer, bool ownsWindow);
    void run(const std::vector<DrawCommand>& cmds, bool toWindow);
    // The list as it is sent: through the fill pass (SdlFill.cpp) unless that is off.
    const std::vector<DrawCommand>& planned(const DrawList& list, bool toWindow);
    void quad(const DrawCommand& c, SDL_Texture* texture);
    void text(const DrawCommand& c);
    float labelDensity(const DrawCommand& c, Size box) const;
    void upload(TextEntry& e, int firstRow);
    void flush();
    void setDest(const Dest& d);
    Dest windowDest() const;
    void clearWindow(bool viewCovered);
    Dest targetDest(const Texture& t);
    SDL_Texture* sdlTexture(const Texture& t);
    // Pictures at the density the window's magnification calls for (SdlImageUpload.cpp): the
    // image uploaded at the density chosen, and the images of another one let go of when the
    // choice changes, to be uploaded again as they are drawn.
    TextureResidency::Resident uploadImage(const Texture& t);
    void followOutputDensity();
    SDL_Texture* targetTexture(const Texture& t);
    SDL_Texture* scratch(int w, int h);
    void giveBack(SDL_Texture* t);
    // Driver workarounds (SdlWorkarounds.cpp): the GL calls they need, looked up once; a
    // surface's memory given back when it goes; released images let go of by the driver.
    void lookUpDriverCalls();
    void destroyTarget(SDL_Texture* t);  // a render target or scratch surface
    void letGoOfReleasedImages();
    void keepPaceWithTheGpu();  // in the browser: waits until the last frame's commands are carried out
    void releaseImage(uint64_t id);
    int blendMode(BlendFunc b);
    // False when the clip was laid over from a kept composite: its commands are then passed over.
    bool beginClip(const std::vector<DrawCommand>& cmds, size_t at);
    uint64_t contentKey(const std::vector<DrawCommand>& cmds, size_t contentAt, uint64_t stencilKey) const;
    bool contentArea(const std::vector<DrawCommand>& cmds, size_t contentAt, Clip& clip) const;
    bool stencilExtent(const std::vector<DrawCommand>& cmds, size_t from, size_t to, int rect[4]) const;
    void thresholdMask(const Clip& clip);
    void fillWith(int blendMode, uint8_t alpha, int w, int h);
    Dest windowOnto(const Dest& outer, SDL_Texture* target, const int rect[4]) const;
    void clipContent();
    void endClip();
    void sweepCaches();
    void sweepLabels();        // SdlLabels.cpp
    void sweepClipSurfaces();  // SdlClipping.cpp
    // Releases what the residency policy says may go.
    void releaseUnusedTextures(bool sceneChanged);
    void note(const std::string& line);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsWindow_ = false;
    bool customBlends_ = false;
    void (*detachTexture_)(unsigned, unsigned, unsigned, unsigned, int) = nullptr;  // glFramebufferTexture2D
    bool presentPending_ = false;
    void (*glFinish_)() = nullptr;  // set on offscreen backends only
    Size canvas_;                   // the output's size at creation: the canvas when no engine is current
    uint64_t frame_ = 0;
    std::unique_ptr<TextRasterizer> text_;

    Dest dest_;
    std::vector<Dest> targetStack_;
    std::vector<Clip> clips_;
    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;
    bool batchOpen_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    TextureResidency residency_;  // image textures (SDL_Texture*) by Texture::id, and which to keep
    int pictureDensity_ = 1;      // pixels a point the pictures are uploaded at
    bool heapHoles_ = false;      // images, labels or clip surfaces were released since the last trim
    std::unordered_map<uint64_t, SDL_Texture*> targets_;       // render targets by Texture::id
    std::unordered_map<uint64_t, TextEntry> labels_;           // by label id
    std::unordered_map<uint64_t, MaskEntry> masks_;            // binary clip masks by stencil key
    std::unordered_map<uint64_t, uint64_t> stencilsSeen_;      // stencil key -> frame last drawn
    std::unordered_map<uint64_t, CompositeEntry> composites_;  // clipped composites by composite key
    std::unordered_map<uint64_t, uint64_t> compositesSeen_;    // composite key -> frame last drawn
    std::vector<std::pair<uint64_t, int>> blendModes_;         // BlendFunc code -> SDL_BlendMode
    std::vector<Scratch> freeScratch_;
    SDL_Texture* rinse_ = nullptr;  // a one-pixel surface, see letGoOfReleasedImages
    bool drewIntoSurface_ = false;  // since the driver last let go of released images
    std::vector<std::string> pendingNotes_;
    bool fillPass_ = true;
    CoverageCache coverage_;         // what each image's pixels cover, for the fill pass
    std::vector<DrawCommand> plan_;  // the list being drawn, as the fill pass sends it
    FillCounts lastFill_;
    bool warnedNoClip_ = false, warnedNoBlend_ = false;
};

}  // namespace petal
