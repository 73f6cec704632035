#pragma once
// Executes draw lists on SDL_Renderer: quads batched by texture and blend through
// SDL_RenderGeometry, render targets, custom blends (erase), clipping by a stencil's alpha, and
// labels rasterised with SDL_ttf. The design canvas is placed in the output as the director's
// resolution policy says: stretched over it, or whole and centred with bars around it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace petal {

class TextRasterizer;
struct LabelStyle;

// Starts SDL's video (on `driver` when given and video is not up yet) for the rest of the
// process: it is never shut down, as tearing the GL driver down and up again gains nothing.
bool keepVideoUp(const char* driver, std::string* error = nullptr);

class SdlRenderBackend : public RenderBackend {
public:
    // Draws into a window the caller owns (and keeps alive longer than the backend).
    // Null and *error set when no renderer can be made.
    static std::unique_ptr<SdlRenderBackend> createForWindow(SDL_Window* window, std::string* error = nullptr);
    // A hidden window of `size` pixels on SDL's offscreen video driver (EGL), for pixels with no
    // display: headless screenshots and the render tests.
    static std::unique_ptr<SdlRenderBackend> createOffscreen(Size size, std::string* error = nullptr);
    ~SdlRenderBackend() override;

    void execute(const DrawList& list) override;
    // Marks the frame done; the swap happens at the start of the next frame (or swapNow), so
    // readFrame can still read the frame just drawn.
    void present() override { presentPending_ = true; }
    void swapNow();
    void flushToTarget(const DrawList& list) override;
    Image readTarget(const Texture& target) override;
    Image readFrame() override;
    TextMetrics measureText(const std::string& text, const LabelStyle& style) override;
    void textureReleased(const Texture& t) override;
    bool drawsPixels() const override { return true; }

    // The canvas used when no engine is current (tests driving the backend by hand).
    void setCanvasSize(Size s) { canvas_ = s; }
    std::string rendererName() const;
    bool customBlends() const { return customBlends_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Drops every cached label image (e.g. after the window's pixel density changed).
    void dropTextCache();

private:
    struct Dest {
        SDL_Texture* target = nullptr;  // null: the window
        int width = 0, height = 0;      // pixels
        float sx = 1.f, sy = 1.f;       // pixels per canvas point
        float ox = 0.f, oy = 0.f;       // pixel of the canvas's lower-left corner (y down)
        int scissor[4] = {0, 0, 0, 0};  // x, y, w, h in pixels; w == 0: draw everywhere
    };
    struct Clip {
        Dest outer;
        SDL_Texture* mask = nullptr;     // stencil as drawn, then replaced by the binary mask
        SDL_Texture* content = nullptr;  // what the clipping node's children draw
        bool cachedMask = false;
        uint64_t key = 0;
        float threshold = 0.f;
        bool inverted = false, geometryOnly = false, active = true, cacheable = true;
        bool inContent = false;    // past the content marker
        bool skipContent = false;  // the mask is empty: the content cannot show
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;  // stencil extent, pixels
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
        std::string text;
        std::unique_ptr<LabelStyle> style;
        float density = 0.f;
        uint64_t lastFrame = 0;
    };
    struct MaskEntry {
        SDL_Texture* texture = nullptr;  // covers `rect` only; null when the stencil drew nothing
        int rect[4] = {0, 0, 0, 0};      // x, y, w, h in the destination's pixels
        uint64_t lastFrame = 0;
    };

    SdlRenderBackend(SDL_Window* window, SDL_Renderer* renderer, bool ownsWindow);
    void run(const std::vector<DrawCommand>& cmds, bool toWindow);
    void quad(const DrawCommand& c, SDL_Texture* texture);
    void text(const DrawCommand& c);
    void flush();
    void setDest(const Dest& d);
    Dest windowDest() const;
    void clearWindow();
    Dest targetDest(const Texture& t);
    SDL_Texture* sdlTexture(const Texture& t);
    SDL_Texture* targetTexture(const Texture& t);
    SDL_Texture* scratch(int w, int h);
    void giveBack(SDL_Texture* t);
    int blendMode(BlendFunc b);
    void beginClip(const std::vector<DrawCommand>& cmds, size_t at);
    void clipContent();
    void endClip();
    void sweepCaches();
    void note(const std::string& line);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ownsWindow_ = false;
    bool customBlends_ = false;
    bool presentPending_ = false;
    Size canvas_;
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

    std::unordered_map<uint64_t, SDL_Texture*> textures_;  // image textures by Texture::id (null: unusable)
    std::unordered_map<uint64_t, SDL_Texture*> targets_;   // render targets by Texture::id
    std::unordered_map<uint64_t, TextEntry> labels_;  // by label id
    std::unordered_map<uint64_t, MaskEntry> masks_;        // binary clip masks by stencil key
    std::vector<std::pair<uint64_t, int>> blendModes_;     // BlendFunc code -> SDL_BlendMode
    std::vector<std::pair<std::pair<int, int>, SDL_Texture*>> freeScratch_;
    std::vector<std::string> pendingNotes_;
    bool warnedNoClip_ = false, warnedNoBlend_ = false;
};

}  // namespace petal
