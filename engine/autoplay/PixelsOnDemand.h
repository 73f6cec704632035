#pragma once
// A renderer that draws a frame in pixels only when asked to, for headless runs that keep a
// few pictures: everything else (render surfaces, text sizes, reading pixels back) goes to
// the wrapped renderer as usual, so only the window's frames are skipped.
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace petal {

class PixelsOnDemand : public RenderBackend {
public:
    explicit PixelsOnDemand(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}

    // Whether the next frame is drawn.
    void drawNextFrame(bool on) { draw_ = on; }

    void execute(const DrawList& list) override {
        if (draw_) inner_->execute(list);
    }
    void present() override {
        if (draw_) inner_->present();
    }
    void flushToTarget(const DrawList& list) override { inner_->flushToTarget(list); }
    Image readTarget(const Texture& target) override { return inner_->readTarget(target); }
    Image readFrame() override { return inner_->readFrame(); }
    TextMetrics measureText(const std::string& text, const LabelStyle& style) override {
        return inner_->measureText(text, style);
    }
    void textureReleased(const Texture& t) override { inner_->textureReleased(t); }
    void watchScenes(const ScenesOnShow* scenes) override { inner_->watchScenes(scenes); }
    bool drawsPixels() const override { return inner_->drawsPixels(); }
    bool wantsFrame() const override { return draw_ && inner_->wantsFrame(); }
    bool wantsTargetDraws() const override { return inner_->wantsTargetDraws(); }

private:
    std::unique_ptr<RenderBackend> inner_;
    bool draw_ = false;
};

}  // namespace petal
