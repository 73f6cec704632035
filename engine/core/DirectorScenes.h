#pragma once
// The director's scenes as the renderer's residency policy asks for them: the scene shown and
// the textures the running and the shown scene hold.
#include <cstdint>
#include <unordered_set>

#include "engine/core/Director.h"
#include "engine/render/TextureResidency.h"
#include "engine/scene/TexturesInUse.h"

namespace petal {

class DirectorScenes : public ScenesOnShow {
public:
    explicit DirectorScenes(const Director& director) : director_(director) {}
    const void* shownScene() const override { return director_.shownScene(); }
    void collectHeldTextures(std::unordered_set<uint64_t>& ids) const override {
        collectTexturesInUse(director_.runningScene(), ids);
        collectTexturesInUse(director_.shownScene(), ids);
    }

private:
    const Director& director_;
};

}  // namespace petal
