/*
 * Loads emitter configs through a cache keyed by path, handing out copies and keeping only lists
 * that loaded successfully.
 */
#include "engine/scene/ParticleLists.h"

namespace petal {

bool ParticleLists::load(const std::string& path, EmitterConfig& config) {
    if (const auto it = lists_.find(path); it != lists_.end()) {
        config = it->second;
        return true;
    }
    if (!loadEmitterConfig(path, config)) return false;
    lists_.emplace(path, config);
    return true;
}

}  // namespace petal
