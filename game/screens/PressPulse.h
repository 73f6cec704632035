#pragma once
#include <functional>

namespace petal {
class Node;
}

// The press animation of the level select's and the levels' buttons: with s the node's scale
// at the tap, [s-0.1 in 0.2 s, s in 0.15 s, s-0.05 in 0.1 s, s in 0.1 s], then `then` runs,
// 0.55 s after the tap.
void runPressPulse(petal::Node* button, std::function<void()> then);
