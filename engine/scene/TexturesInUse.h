#pragma once
// The textures a node tree holds, shown or not: what a renderer must keep while the tree runs.
#include <cstdint>
#include <unordered_set>

namespace petal {

class Node;

// Adds the id of every texture held by `root` and its subtree (sprites, batches, particle
// systems, progress bars, clipping stencils) to `ids`.
void collectTexturesInUse(const Node* root, std::unordered_set<uint64_t>& ids);

}  // namespace petal
