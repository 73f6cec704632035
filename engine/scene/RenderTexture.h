#pragma once
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace petal {

class Sprite;
class Texture;
class DrawList;

// An off-screen surface that nodes can be drawn into and that shows as a sprite.
// begin/draw/end record into the surface as the node stands then, so a node drawn and then
// moved leaves its old image behind. The renderer gets a frame's recordings as one pass before
// the frame is drawn (see NodeServices::surfaceDrawn); a clear drops what waits before it.
class RenderTexture : public Node {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    static std::unique_ptr<RenderTexture> create(int width, int height) {
        return std::make_unique<RenderTexture>(width, height);
    }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws node (and its subtree) with its own transform into the surface; the node need not
    // be in any scene.
    void drawNode(Node* node);
    void end();
    void clear(float r, float g, float b, float a);
    // Hands what waits to the renderer now.
    void flushPending();

    Sprite* sprite() const { return sprite_.get(); }
    Texture* texture() const { return texture_; }
    // Writes the surface as an upright PNG with alpha. False (and one log line) on failure.
    bool saveToFile(const std::string& path) const;

    void onEnter() override;
    void onExit() override;
    void draw(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity) override;

private:
    Texture* texture_ = nullptr;  // owned by the texture cache (released in the destructor)
    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<DrawList> recording_;
    bool recordingActive_ = false;  // between begin and end
};

}  // namespace petal
