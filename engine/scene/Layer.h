#pragma once
#include "engine/scene/Node.h"

namespace petal {

// A layer covers the design canvas: its content size is the canvas, its position is its
// lower-left corner, and it scales and rotates about its centre.
class Layer : public Node {
public:
    Layer();
    // Layer initialisation; screens derived from Layer call it first in their construction.
    virtual bool init();
};

// A layer filled with one colour (opacity from the colour's alpha).
class LayerColor : public Layer {
public:
    explicit LayerColor(Color4B color = {0, 0, 0, 0});
    LayerColor(Color4B color, Size size);
    static std::unique_ptr<LayerColor> create(Color4B color) { return std::make_unique<LayerColor>(color); }
    void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) override;
};

}  // namespace petal
