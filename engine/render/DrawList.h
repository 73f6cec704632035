#pragma once
// What visiting a scene produces: a flat list of draw commands that a backend executes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Blend.h"
#include "engine/render/LabelText.h"
#include "engine/render/Texture.h"

namespace petal {

class Texture;

struct Vertex {
    Vec2 pos;       // canvas points (y up)
    Vec2 uv;        // texture coordinates, (0,0) top-left of the image
    Color4B color;  // tint and opacity, straight alpha
};

// A Quad is drawn as the two triangles (v0, v1, v2) and (v0, v2, v3), so a fan of slices or a
// triangle (v3 == v2) fits it too. Render targets are addressed like images: uv (0,0) is the
// top-left of the surface as it shows on the canvas (a point at y maps to row height - y), and
// readTarget returns it upright. Textures hold premultiplied alpha and vertex colours are
// straight, so a backend multiplies a vertex colour's rgb by its alpha before modulating; the
// blend factors then always see premultiplied sources.
enum class DrawOp : uint8_t {
    Quad,         // textured (or untextured when texture is null) quad, corners bl, br, tr, tl
    Text,         // a label rendered by the backend into the quad
    ClipBegin,    // following quads up to ClipContent are the stencil
    ClipContent,  // following quads are shown only where the stencil's alpha > threshold
    ClipEnd,
    TargetBegin,  // following commands draw into `texture` (a render target)
    TargetClear,  // clear the current target to clearColor
    TargetEnd,
};

struct DrawCommand {
    DrawOp op = DrawOp::Quad;
    BlendFunc blend;
    const Texture* texture = nullptr;
    const LabelText* text = nullptr;  // Text only; kept alive by the list that holds the command
    Vertex v[4];
    float alphaThreshold = 0.f;  // ClipContent
    bool inverted = false;       // ClipContent
    Color4F clearColor;          // TargetClear
};

class DrawList {
public:
    void clear() {
        commands_.clear();
        texts_.clear();
    }
    void push(const DrawCommand& c) { commands_.push_back(c); }
    // A Text command; the list shares the text with the label, so it outlives the label.
    void pushText(DrawCommand c, std::shared_ptr<const LabelText> text) {
        c.text = text.get();
        texts_.push_back(std::move(text));
        commands_.push_back(c);
    }
    // Adds a quad for the rectangle `local` (content space) mapped through `world`.
    void quad(const Texture* tex, const AffineTransform& world, const Rect& local, Rect uv, Color4B color,
              BlendFunc blend);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    void reserve(size_t n) { commands_.reserve(n); }

private:
    std::vector<DrawCommand> commands_;
    std::vector<std::shared_ptr<const LabelText>> texts_;
};

// Passed down a visit: where commands go.
class DrawContext {
public:
    explicit DrawContext(DrawList& list) : list_(&list) {}
    DrawList& list() { return *list_; }

private:
    DrawList* list_;
};

}  // namespace petal
