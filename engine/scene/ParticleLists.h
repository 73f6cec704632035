#pragma once
// Emitters read from property lists, each list read and parsed once per engine: the asset
// directories do not change while the game runs, and a burst is made for every finished tool.
#include <string>
#include <unordered_map>

#include "engine/scene/ParticleSystem.h"

namespace petal {

class ParticleLists {
public:
    // Fills config from the list at path. False (and the reader's log line) when the list
    // cannot be read; such a list is not kept, so each later try reads and reports it again.
    bool load(const std::string& path, EmitterConfig& config);

private:
    std::unordered_map<std::string, EmitterConfig> lists_;
};

}  // namespace petal
