#include "engine/scene/ClippingNode.h"

#include "engine/render/DrawList.h"
#include "engine/scene/NodeServices.h"

namespace petal {

ClippingNode::ClippingNode(std::unique_ptr<Node> stencil) : stencil_(std::move(stencil)) {}

void ClippingNode::setStencil(std::unique_ptr<Node> stencil) {
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->cleanup();
        // Destroyed at the end of the frame, like a removed child: the call may come from one
        // of the old stencil's own callbacks.
        if (hasNodeServices()) nodeServices().retire(std::move(stencil_));
    }
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::visitChildren(DrawContext& ctx, const AffineTransform& world, uint8_t displayedOpacity,
                                 uint8_t childOpacity) {
    if (!stencil_) {
        Node::visitChildren(ctx, world, displayedOpacity, childOpacity);
        return;
    }
    DrawList& list = ctx.list();
    DrawCommand begin;
    begin.op = DrawOp::ClipBegin;
    list.push(begin);
    // The stencil sits in this node's space, as a child would.
    stencil_->visit(ctx, world, childOpacity);
    DrawCommand content;
    content.op = DrawOp::ClipContent;
    content.alphaThreshold = alphaThreshold_;
    content.inverted = inverted_;
    list.push(content);
    Node::visitChildren(ctx, world, displayedOpacity, childOpacity);
    DrawCommand end;
    end.op = DrawOp::ClipEnd;
    list.push(end);
}

}  // namespace petal
