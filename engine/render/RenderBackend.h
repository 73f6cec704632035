#pragma once
// The renderer interface: what executes the draw lists a visit produces.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/LabelText.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResidency.h"

namespace petal {

struct TextMetrics {
    float width = 0.f, height = 0.f;
};

// Executes draw lists. Backends: null (tests and headless without pixels), SDL (desktop and
// offscreen headless).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the frame's commands to the window's back buffer (render-target sections go to
    // their targets).
    virtual void execute(const DrawList& list) = 0;
    virtual void present() {}
    // Runs a render-texture recording at once.
    virtual void flushToTarget(const DrawList& list) { (void)list; }
    // Pixels of a render target, premultiplied RGBA, upright.
    virtual Image readTarget(const Texture& target);
    // Pixels of the last presented frame (window-sized), for screenshots.
    virtual Image readFrame() { return {}; }
    // Size of a label's rendered text block; the null backend estimates from the font size.
    virtual TextMetrics measureText(const std::string& text, const LabelStyle& style);
    virtual void textureReleased(const Texture& t) { (void)t; }
    // The engine's scenes, told once by the engine that runs this renderer (null when it goes),
    // for a renderer that decides which images to keep by what they hold.
    virtual void watchScenes(const ScenesOnShow* scenes) { (void)scenes; }
    virtual bool drawsPixels() const { return false; }
    // Whether the next frame's draw list is wanted; when not, the engine skips building it
    // (and executing it) and builds it only if someone asks for the last frame.
    virtual bool wantsFrame() const { return true; }
    // Whether drawing into render targets is wanted; a renderer that keeps no pixels has no
    // surface to draw into, so nodes are not visited into a recording for it.
    virtual bool wantsTargetDraws() const { return true; }
};

// The estimate used without a font renderer: 0.55 * font size per code point of the longest
// line, 1.2 * font size per line.
TextMetrics estimateTextMetrics(const std::string& text, const LabelStyle& style);

class NullRenderBackend : public RenderBackend {
public:
    void execute(const DrawList&) override {}
    bool wantsFrame() const override { return false; }
    bool wantsTargetDraws() const override { return false; }
};

}  // namespace petal
