#include "engine/render/TextureResidency.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace petal {

size_t TextureResidency::bytes() const {
    size_t n = 0;
    for (const auto& [id, r] : residents_) n += r.bytes;
    return n;
}

std::vector<uint64_t> TextureResidency::atAnotherDensity(int density) const {
    std::vector<uint64_t> out;
    for (const auto& [id, r] : residents_)
        if (density < r.density || density > r.asked) out.push_back(id);
    std::sort(out.begin(), out.end());  // the same order on every run
    return out;
}

bool TextureResidency::shownSceneChanged() {
    if (!scenes_) return false;
    const void* shown = scenes_->shownScene();
    if (shown == shownScene_) return false;
    shownScene_ = shown;
    return true;
}

TextureResidency::Sweep TextureResidency::sweep(uint64_t frame, bool sceneChanged) const {
    Sweep out;
    if (!scenes_ || (!sceneChanged && frame % kSweepFrames != 0)) return out;
    out.ran = true;
    std::unordered_set<uint64_t> held;
    scenes_->collectHeldTextures(held);
    std::vector<std::pair<uint64_t, uint64_t>> idle;  // (last frame drawn, id), not held by the scenes
    for (const auto& [id, r] : residents_) {
        if (r.handle && !held.count(id) && (sceneChanged || frame - r.lastFrame >= kSweepFrames))
            idle.emplace_back(r.lastFrame, id);
    }
    std::sort(idle.begin(), idle.end(), std::greater<>());
    size_t kept = 0;
    for (const auto& [last, id] : idle) {
        const size_t size = residents_.at(id).bytes;
        if (kept + size <= budget_) {
            kept += size;
            continue;
        }
        out.release.push_back(id);
    }
    return out;
}

}  // namespace petal
