#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace petal {

class Node;

// One node of a dump, in drawing order.
struct NodeInfo {
    int depth = 0;
    std::string type;     // class name: "Sprite", "Label", or a game class
    std::string texture;  // image file name, "" when none
    bool hasText = false;
    std::string text;  // label text (the bytes set)
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    int opacity = 255;
    bool visible = true;
    int tag = -1, z = 0;
    size_t actions = 0;
    Rect box;  // bounding box in canvas coordinates
    const Node* node = nullptr;
    std::string toJson() const;  // one line with the keys of the dump format
};

// Walks the tree from root: each node before its children, siblings in drawing order (z-order,
// then arrival). Reading never changes the game.
std::vector<NodeInfo> dumpScene(const Node* root);
std::string dumpToJsonLines(const std::vector<NodeInfo>& nodes);

}  // namespace petal
