#include "engine/scene/Sprite.h"

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeServices.h"

namespace petal {

namespace {
Texture* loadTexture(const std::string& file) {
    if (file.empty() || !hasNodeServices()) return nullptr;
    return nodeServices().textures().get(file);
}
}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::Sprite(const std::string& file) : Sprite() { setTexture(file); }

void Sprite::setTexture(const std::string& file) {
    setTexture(loadTexture(file));
    // Kept even when the image is missing, so dumps still say what was asked for.
    file_ = file;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    file_ = texture && !texture->isRenderTarget() ? texture->file() : std::string();
    setContentSize(texture ? Size(float(texture->width()), float(texture->height())) : Size());
}

void Sprite::draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) {
    const Size size = contentSize();
    if (!texture_ || size.width <= 0.f || size.height <= 0.f) return;
    // Mirroring swaps the texture coordinates only; the quad stays where the node is.
    Rect uv(flippedX_ ? 1.f : 0.f, flippedY_ ? 1.f : 0.f, flippedX_ ? -1.f : 1.f, flippedY_ ? -1.f : 1.f);
    const Color3B c = color();
    ctx.list().quad(texture_, world, Rect({0, 0}, size), uv, Color4B{c.r, c.g, c.b, displayedOpacity},
                    blend_);
}

SpriteBatchNode::SpriteBatchNode(const std::string& file) : texture_(loadTexture(file)) {}

}  // namespace petal
