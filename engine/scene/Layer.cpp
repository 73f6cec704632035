/*
 * Sets up nodes that span the design canvas and fills one with a single untextured quad, its
 * colour and opacity kept in the inherited Node fields.
 */
#include "engine/scene/Layer.h"

#include "engine/render/DrawList.h"
#include "engine/scene/NodeServices.h"

namespace petal {

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (hasNodeServices()) setContentSize(nodeServices().designSize());
}

bool Layer::init() { return true; }

LayerColor::LayerColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

LayerColor::LayerColor(Color4B color, Size size) : LayerColor(color) { setContentSize(size); }

void LayerColor::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    const Size s = contentSize();
    // The default colour has alpha 0, so a default LayerColor emits no quad until its opacity is
    // raised.
    if (displayedOpacity == 0 || s.width <= 0.f || s.height <= 0.f) return;
    const Color3B c = color();
    ctx.list().quad(nullptr, world, {0.f, 0.f, s.width, s.height}, {0.f, 0.f, 1.f, 1.f},
                    {c.r, c.g, c.b, displayedOpacity}, BlendFunc::alphaNonPremultiplied());
}

}  // namespace petal
