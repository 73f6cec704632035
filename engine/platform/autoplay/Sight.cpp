#include "engine/platform/autoplay/Autoplay.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace petal {

namespace {

void look(const Node* n, const AffineTransform& parentWorld, bool parentVisible, int depth,
          std::vector<SeenNode>& out) {
    const AffineTransform world = parentWorld * n->nodeToParentTransform();
    SeenNode seen;
    if (auto* sprite = dynamic_cast<const Sprite*>(n)) seen.texture = sprite->textureFile();
    seen.position = n->position();
    seen.scaleX = n->scaleX();
    seen.scaleY = n->scaleY();
    seen.rotation = n->rotation();
    seen.opacity = n->opacity();
    seen.visible = parentVisible && n->isVisible();
    seen.actions = n->numberOfRunningActions();
    seen.box = world.applyToRect(Rect(Vec2{}, n->contentSize()));
    seen.depth = depth;
    seen.node = n;
    out.push_back(seen);
    for (const Node* child : n->children()) look(child, world, seen.visible, depth + 1, out);
}

}  // namespace

Sight::Sight(const Scene* scene, std::string screen, double clock, bool fading, Size canvas)
    : screen_(std::move(screen)), clock_(clock), fading_(fading), canvas_(canvas) {
    nodes_.reserve(256);
    if (scene) look(scene, AffineTransform::identity(), true, 0, nodes_);
}

const SeenNode* Sight::find(std::string_view texture, bool shown) const {
    for (const SeenNode& n : nodes_)
        if (n.texture == texture && (!shown || n.visible)) return &n;
    return nullptr;
}

std::vector<const SeenNode*> Sight::findPrefix(std::string_view prefix, bool shown) const {
    std::vector<const SeenNode*> out;
    for (const SeenNode& n : nodes_)
        if (n.texture.substr(0, prefix.size()) == prefix && (!shown || n.visible)) out.push_back(&n);
    return out;
}

const SeenNode* Sight::firstPrefix(std::string_view prefix) const {
    for (const SeenNode& n : nodes_)
        if (n.visible && n.texture.substr(0, prefix.size()) == prefix) return &n;
    return nullptr;
}

}  // namespace petal
