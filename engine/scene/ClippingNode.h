/*
 * Brackets the drawing of a node's children with clip commands. visitChildren() pushes ClipBegin,
 * draws the stencil, pushes ClipContent with the threshold and inversion, draws the children and
 * pushes ClipEnd. Without a stencil the children draw unclipped.
 */
#pragma once
#include <memory>

#include "engine/scene/Node.h"

namespace petal {

// Shows its children only where the stencil node draws with alpha above the threshold.
class ClippingNode : public Node {
public:
    explicit ClippingNode(std::unique_ptr<Node> stencil = nullptr);
    static std::unique_ptr<ClippingNode> create(std::unique_ptr<Node> stencil) {
        return std::make_unique<ClippingNode>(std::move(stencil));
    }
    Node* stencil() const { return stencil_.get(); }
    void setStencil(std::unique_ptr<Node> stencil);
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool v) { inverted_ = v; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    void visitChildren(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity,
                       uint8_t childOpacity) override;

private:
    // Not in the child list, so this class passes enter, exit and cleanup on to it by hand.
    std::unique_ptr<Node> stencil_;
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace petal
