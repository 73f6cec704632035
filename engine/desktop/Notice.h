#pragma once
// The desktop's own short notice over the game: one line of text on a dark band along the
// bottom of the canvas.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace petal {

class Node;

std::unique_ptr<Node> makeNotice(const std::string& text, const std::string& fontFile, Size canvas);

}  // namespace petal
