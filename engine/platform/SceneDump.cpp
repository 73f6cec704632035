#include "engine/platform/SceneDump.h"

#include "engine/base/Journal.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace petal {

namespace {

void collect(const Node* n, int depth, std::vector<NodeInfo>& out) {
    NodeInfo info;
    info.depth = depth;
    info.type = n->typeName();
    if (auto* sprite = dynamic_cast<const Sprite*>(n)) info.texture = sprite->textureFile();
    if (auto* label = dynamic_cast<const Label*>(n)) {
        info.hasText = true;
        info.text = label->string();
    }
    info.x = n->position().x;
    info.y = n->position().y;
    info.scaleX = n->scaleX();
    info.scaleY = n->scaleY();
    info.rotation = n->rotation();
    info.opacity = n->opacity();
    info.visible = n->isVisible();
    info.tag = n->tag();
    info.z = n->zOrder();
    info.actions = n->numberOfRunningActions();
    // The content rectangle through the whole chain, so rotated parents do not widen the box.
    info.box = n->nodeToWorldTransform().applyToRect(Rect(Vec2{}, n->contentSize()));
    info.node = n;
    out.push_back(std::move(info));
    for (const Node* child : n->children()) collect(child, depth + 1, out);
}

std::string num(float v) { return Journal::numberFloat(v); }

}  // namespace

std::string NodeInfo::toJson() const {
    std::string s = "{\"depth\":" + std::to_string(depth);
    s += ",\"type\":" + Journal::quote(type);
    s += ",\"texture\":" + (texture.empty() ? std::string("null") : Journal::quote(texture));
    s += ",\"text\":" + (hasText ? Journal::quote(text) : std::string("null"));
    s += ",\"x\":" + num(x) + ",\"y\":" + num(y);
    s += ",\"scaleX\":" + num(scaleX) + ",\"scaleY\":" + num(scaleY);
    s += ",\"rotation\":" + num(rotation);
    s += ",\"opacity\":" + std::to_string(opacity);
    s += ",\"visible\":" + Journal::boolean(visible);
    s += ",\"tag\":" + std::to_string(tag) + ",\"z\":" + std::to_string(z);
    s += ",\"actions\":" + std::to_string(actions);
    s += ",\"box\":[" + num(box.minX()) + "," + num(box.minY()) + "," + num(box.maxX()) + "," +
         num(box.maxY()) + "]}";
    return s;
}

std::vector<NodeInfo> dumpScene(const Node* root) {
    std::vector<NodeInfo> out;
    if (root) collect(root, 0, out);
    return out;
}

std::string dumpToJsonLines(const std::vector<NodeInfo>& nodes) {
    std::string out;
    for (const auto& n : nodes) {
        out += n.toJson();
        out += '\n';
    }
    return out;
}

}  // namespace petal
