/*
 * Walks a node tree depth first and gathers texture ids into a set the caller owns. Ids are only
 * ever added, so one set can collect several trees, and a texture shared by many nodes is stored
 * once.
 */
#include "engine/scene/TexturesInUse.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace petal {

void collectTexturesInUse(const Node* root, std::unordered_set<uint64_t>& ids) {
    if (!root) return;
    auto hold = [&ids](const Texture* t) {
        if (t) ids.insert(t->id());
    };
    if (const auto* s = dynamic_cast<const Sprite*>(root)) hold(s->texture());
    if (const auto* b = dynamic_cast<const SpriteBatchNode*>(root)) hold(b->texture());
    if (const auto* p = dynamic_cast<const ParticleSystem*>(root)) hold(p->texture());
    // The inner sprite is a member of its owner, not a child, so the loop over children would miss
    // its texture.
    if (const auto* r = dynamic_cast<const RenderTexture*>(root)) collectTexturesInUse(r->sprite(), ids);
    if (const auto* p = dynamic_cast<const ProgressTimer*>(root)) collectTexturesInUse(p->sprite(), ids);
    if (const auto* c = dynamic_cast<const ClippingNode*>(root)) collectTexturesInUse(c->stencil(), ids);
    for (const Node* child : root->children()) collectTexturesInUse(child, ids);
}

}  // namespace petal
