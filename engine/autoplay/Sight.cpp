#include "engine/autoplay/Autoplay.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace petal {

Vec2 SeenNode::position() const { return node_->position(); }
float SeenNode::scaleX() const { return node_->scaleX(); }
float SeenNode::scaleY() const { return node_->scaleY(); }
float SeenNode::rotation() const { return node_->rotation(); }
int SeenNode::opacity() const { return node_->opacity(); }
size_t SeenNode::actions() const { return node_->numberOfRunningActions(); }

// Placed from the scene down, each parent once, the way the frame draws it.
const AffineTransform& SeenNode::world() const {
    if (!placed_) {
        const AffineTransform parent = up_ > 0 ? (this - up_)->world() : AffineTransform::identity();
        world_.value = parent * node_->nodeToParentTransform();
        placed_ = true;
    }
    return world_.value;
}

const Rect& SeenNode::box() const {
    if (!boxed_) {
        box_.value = world().applyToRect(Rect(Vec2{}, node_->contentSize()));
        boxed_ = true;
    }
    return box_.value;
}

void Sight::glance(const Scene* scene, const std::string& screen, double clock, bool fading, Size canvas) {
    scene_ = scene;
    if (screen_ != screen) screen_ = screen;
    clock_ = clock;
    fading_ = fading;
    canvas_ = canvas;
    looked_ = false;
}

const std::vector<SeenNode>& Sight::nodes() const {
    if (!looked_) lookOver();
    return nodes_;
}

void Sight::lookOver() const {
    looked_ = true;
    nodes_.clear();
    if (scene_) lookAt(scene_, -1, true, 0);
}

// A sprite's image file; the cast is asked once for each other type of node met.
inline std::string_view Sight::textureOf(const Node* n) const {
    if (&typeid(*n) == &typeid(Sprite)) return static_cast<const Sprite*>(n)->textureFile();  // most nodes
    return textureOfKind(n);
}

// The eye runs over the tree in drawing order, noting only what each node shows and whether it
// is visible. A node without children (most are: drops, stamps, buttons) is noted in its
// parent's loop.
void Sight::lookAt(const Node* n, int parent, bool parentVisible, int depth) const {
    const int self = static_cast<int>(nodes_.size());
    const bool visible = parentVisible && n->isVisible();
    nodes_.emplace_back(SeenNode::Made(), n, textureOf(n), parent < 0 ? 0 : self - parent, visible, depth);
    for (const Node* child : n->children()) {
        if (child->childCount() > 0) {
            lookAt(child, self, visible, depth + 1);
            continue;
        }
        const int at = static_cast<int>(nodes_.size());
        nodes_.emplace_back(SeenNode::Made(), child, textureOf(child), at - self,
                            visible && child->isVisible(), depth + 1);
    }
}

std::string_view Sight::textureOfKind(const Node* n) const {
    const std::type_info* type = &typeid(*n);
    auto known = std::find_if(imageTypes_.begin(), imageTypes_.end(),
                              [type](const auto& t) { return t.first == type; });
    if (known == imageTypes_.end()) {
        imageTypes_.emplace_back(type, dynamic_cast<const Sprite*>(n) != nullptr);
        known = imageTypes_.end() - 1;
    }
    return known->second ? std::string_view(static_cast<const Sprite*>(n)->textureFile())
                         : std::string_view();
}

// Names of one length mostly differ by their middle (they share a level's prefix and ".png"),
// so that letter is compared before the whole name is.
static bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || a[a.size() / 2] == b[b.size() / 2]) && a == b;
}

const SeenNode* Sight::find(std::string_view texture, bool shown) const {
    for (const SeenNode& n : nodes())
        if (sameName(n.texture_, texture) && (!shown || n.visible_)) return &n;
    return nullptr;
}

const SeenNode* Sight::firstPrefix(std::string_view prefix) const {
    for (const SeenNode& n : nodes())
        if (n.visible_ && n.texture_.substr(0, prefix.size()) == prefix) return &n;
    return nullptr;
}

const SeenNode* Sight::lastPrefix(std::string_view prefix) const {
    const std::vector<SeenNode>& all = nodes();
    for (auto n = all.rbegin(); n != all.rend(); ++n)
        if (n->visible_ && n->texture_.substr(0, prefix.size()) == prefix) return &*n;
    return nullptr;
}

}  // namespace petal
