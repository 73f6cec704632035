#include "engine/scene/RenderTexture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/Sprite.h"

namespace petal {

namespace {
DrawCommand targetCommand(DrawOp op, const Texture* target) {
    DrawCommand c;
    c.op = op;
    c.texture = target;
    return c;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : sprite_(std::make_unique<Sprite>()), recording_(std::make_unique<DrawList>()) {
    setAnchorPoint({0.5f, 0.5f});
    if (hasNodeServices()) texture_ = nodeServices().textures().createRenderTarget(width, height);
    // Targets are addressed like images (top row first), so the sprite shows them unflipped.
    sprite_->setTexture(texture_);
    sprite_->setAnchorPoint({0.f, 0.f});
    setContentSize({float(std::max(width, 0)), float(std::max(height, 0))});
}

RenderTexture::~RenderTexture() {
    if (hasNodeServices()) nodeServices().surfaceGone(*this);
    if (texture_ && hasNodeServices()) {
        nodeServices().renderer().textureReleased(*texture_);
        nodeServices().textures().release(texture_);
    }
}

void RenderTexture::begin() {
    if (recording_->size() == 0) {
        recording_->reserve(16);
        recording_->push(targetCommand(DrawOp::TargetBegin, texture_));
    }
    recordingActive_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    recording_->clear();  // the clear covers whatever was waiting
    begin();
    DrawCommand clear = targetCommand(DrawOp::TargetClear, texture_);
    clear.clearColor = {r, g, b, a};
    recording_->push(clear);
}

void RenderTexture::drawNode(Node* node) {
    if (!node || !recordingActive_) return;
    if (hasNodeServices() && !nodeServices().renderer().wantsTargetDraws()) return;
    // The surface's lower-left corner is the origin of the node's parent space, so a node drawn
    // at position p lands where it would stand on a canvas of the surface's size.
    DrawContext ctx(*recording_);
    node->visit(ctx, AffineTransform::identity(), 255);
}

void RenderTexture::end() {
    if (!recordingActive_) return;
    recordingActive_ = false;
    if (hasNodeServices())
        nodeServices().surfaceDrawn(*this);
    else
        recording_->clear();
}

void RenderTexture::flushPending() {
    if (recording_->size() == 0 || recordingActive_) return;
    recording_->push(targetCommand(DrawOp::TargetEnd, texture_));
    if (hasNodeServices()) nodeServices().renderer().flushToTarget(*recording_);
    recording_->clear();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

bool RenderTexture::saveToFile(const std::string& path) const {
    if (!hasNodeServices()) return false;
    Log& log = nodeServices().log();
    nodeServices().flushSurfaces();
    if (!texture_) {
        log.write("render", "cannot save render texture to " + path + ": no surface");
        return false;
    }
    Image image = nodeServices().renderer().readTarget(*texture_);
    std::string error = "no pixels";
    if (image.empty() || !encodePng(image, path, &error)) {
        log.write("render", "cannot save render texture to " + path + ": " + error);
        return false;
    }
    return true;
}

void RenderTexture::onEnter() {
    Node::onEnter();
    sprite_->onEnter();
}

void RenderTexture::onExit() {
    sprite_->onExit();
    Node::onExit();
}

// The surface is the node's own image: its children stand in front of it, or behind it with a
// negative z-order.
void RenderTexture::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    sprite_->visit(ctx, world, displayedOpacity);
}

}  // namespace petal
