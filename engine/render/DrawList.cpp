#include "engine/render/DrawList.h"

#include <algorithm>

namespace petal {

void DrawList::quad(const Texture* tex, const AffineTransform& world, const Rect& local, Rect uv,
                    Color4B color, BlendFunc blend) {
    DrawCommand c;
    c.op = DrawOp::Quad;
    c.texture = tex;
    c.blend = blend;
    const Vec2 corners[4] = {{local.minX(), local.minY()},
                             {local.maxX(), local.minY()},
                             {local.maxX(), local.maxY()},
                             {local.minX(), local.maxY()}};
    // uv rectangles run top-down: the bottom corners take the rectangle's lower edge.
    const Vec2 uvs[4] = {
        {uv.minX(), uv.maxY()}, {uv.maxX(), uv.maxY()}, {uv.maxX(), uv.minY()}, {uv.minX(), uv.minY()}};
    for (int i = 0; i < 4; ++i) c.v[i] = Vertex{world.apply(corners[i]), uvs[i], color};
    commands_.push_back(c);
}

}  // namespace petal
