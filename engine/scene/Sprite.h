#pragma once
#include <string>

#include "engine/render/Blend.h"
#include "engine/scene/Node.h"

namespace petal {

class Texture;

// An image from a file (through the texture cache) or from a texture such as a render target.
// A missing or unreadable image gives an empty sprite (size 0) and one log line naming the file.
class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(const std::string& file);
    static std::unique_ptr<Sprite> create(const std::string& file) { return std::make_unique<Sprite>(file); }

    // Changing the texture resizes the sprite to the new image.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_; }
    // The file the current texture came from ("" for render targets or none).
    const std::string& textureFile() const { return file_; }

    bool isFlippedX() const { return flippedX_; }
    void setFlippedX(bool v) { flippedX_ = v; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedY(bool v) { flippedY_ = v; }

    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    Texture* texture_ = nullptr;
    std::string file_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

// Groups sprites sharing one image; drawing is batched by the renderer anyway, so this is a
// plain container that remembers its file.
class SpriteBatchNode : public Node {
public:
    explicit SpriteBatchNode(const std::string& file);
    static std::unique_ptr<SpriteBatchNode> create(const std::string& file) {
        return std::make_unique<SpriteBatchNode>(file);
    }
    Texture* texture() const { return texture_; }

private:
    Texture* texture_ = nullptr;
};

}  // namespace petal
