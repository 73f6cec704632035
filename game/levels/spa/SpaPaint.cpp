// The paint surface over the face. A snapshot of the face is drawn into it, the layer to
// reveal is switched underneath, and the finger (or the shower's water) erases the snapshot
// with a soft brush, so what lies underneath shows where it has been. Every snapshot, stroke
// and splash is drawn into the surface at once; its pixels are never read back.
#include "engine/core/Engine.h"
#include "engine/render/Blend.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/levels/spa/SpaTables.h"

using namespace petal;
using namespace spa;

namespace {

constexpr float kSplashReach = 20.f;
constexpr int kWetAfter = 4;  // a drop's tag counts from 1: three splashes make it wet

}  // namespace

Sprite& SpaView::brushAt(Vec2 position, Vec2 scale, float rotation, uint8_t opacity) {
    if (!brush_) {
        brush_ = Sprite::create("brush.png");
        brush_->setBlendFunc(BlendFunc::erase());
    }
    brush_->setPosition(position);
    brush_->setScale(scale.x, scale.y);
    brush_->setRotation(rotation);
    brush_->setOpacity(opacity);
    return *brush_;
}

void SpaView::reSetDraw() {
    paintSurface->beginWithClear(0, 0, 0, 0);
    paintSurface->drawNode(girlFace);
    if (dustLayer->opacity() == 255) paintSurface->drawNode(dustLayer);
    if (dotLayer->opacity() == 255) paintSurface->drawNode(dotLayer);
    if (eyeDarkParts[0]->opacity() == 255)
        for (Sprite* dark : eyeDarkParts) paintSurface->drawNode(dark);
    for (Sprite* hair : eyebrowHairs)
        if (hair->opacity() == 255) paintSurface->drawNode(hair);
    for (Sprite* pimple : pimples)
        if (pimple->opacity() == 255) paintSurface->drawNode(pimple);
    // A mask at opacity 0 adds nothing.
    for (Sprite* mask : {charcoalMask, pinkFaceMask, facewashMask}) paintSurface->drawNode(mask);
    paintSurface->end();
}

// One stamp a point of movement, from the current point back towards the previous one (the
// previous point itself was stamped by the move before).
void SpaView::drawTexture(const Touch& touch, Vec2 offset, Vec2 brushScale) {
    const Vec2 loc = convertToNodeSpace(touch.location);
    const Vec2 prev = convertToNodeSpace(touch.previousLocation);
    const float d = loc.distance(prev);
    if (d <= 1.f) return;
    paintSurface->begin();
    for (int i = 0; static_cast<float>(i) < d; ++i) {
        const float t = static_cast<float>(i) / d;
        paintSurface->drawNode(&brushAt(loc + (prev - loc) * t + offset, brushScale, 0.f, 255));
    }
    paintSurface->end();
}

void SpaView::WaterDraw(Vec2 point) {
    Sprite& splash =
        brushAt(point, {1.0f, 0.5f}, -80.f, static_cast<uint8_t>(50 + engine().random().next() % 51));
    paintSurface->begin();
    paintSurface->drawNode(&splash);
    paintSurface->end();

    for (int i = 0; i < kCheckpoints; ++i) {
        Sprite* drop = waterDrops[i];
        if (drop->position().distance(point) >= kSplashReach || drop->tag() > kWetAfter - 1) continue;
        drop->setTag(drop->tag() + 1);
        if (drop->tag() == kWetAfter) {
            drop->setVisible(true);  // its drip shows from now on
            checkpointState[i] = kWet;
        }
    }
    // A shower held still must finish too: the last drop to get wet ends it, not only a move.
    if (whichTool != -1 && roleOf(whichTool) == Role::Shower && allCheckpoints(kWet)) finishTool(whichTool);
}

void SpaView::clearSurface() { paintSurface->clear(0, 0, 0, 0); }
