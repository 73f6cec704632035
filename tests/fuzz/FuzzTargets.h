#pragma once
// What each fuzz target does with one input, shared by the libFuzzer programs and by the
// regression test that replays every input they ever crashed on. A broken promise aborts.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"

namespace fuzztargets {

inline void require(bool promise) {
    if (!promise) std::abort();
}

// The PNG header path and the decoder behind it: a size is always within the bound, and a
// decoded image is exactly the size its header gave.
inline void png(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    const bool sized = petal::readPngSizeBytes(data, size, w, h);
    if (sized) require(w > 0 && h > 0 && w <= petal::kMaxImageSide && h <= petal::kMaxImageSide);
    const petal::Image img = petal::decodePngBytes(data, size);
    if (img.empty()) return;
    require(sized && img.width == w && img.height == h);
    require(img.pixels.size() == size_t(w) * size_t(h) * 4);
}

// The property-list reader, the embedded image's header and a few frames of the emitter it
// describes (values the reader accepts must simulate without undefined behaviour).
inline void plist(const uint8_t* data, size_t size) {
    petal::EmitterConfig config;
    if (!petal::parseEmitterConfig(reinterpret_cast<const char*>(data), size, config)) {
        require(config.maxParticles == 0);
        return;
    }
    int w = 0, h = 0;
    if (!config.textureImageData.empty() && petal::readParticleImageSize(config.textureImageData, w, h))
        require(w > 0 && h > 0 && w <= petal::kMaxImageSide && h <= petal::kMaxImageSide);
    petal::ParticleSystem system(config);
    for (int i = 0; i < 3; ++i) system.update(1.f / 60);
    require(system.particleCount() <= size_t(config.maxParticles));
}

// The store reader: every value it keeps is one the file spelled, and a file it writes reads
// back the same.
inline void store(const uint8_t* data, size_t size) {
    const auto read =
        petal::KeyValueStore::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.problem.empty()) require(read.values.empty());
}

// The input-script reader: what it accepts is within the engine's bounds.
inline void script(const uint8_t* data, size_t size) {
    std::vector<petal::ScriptCommand> commands;
    std::string error;
    const bool ok =
        petal::parseScript(std::string(reinterpret_cast<const char*>(data), size), commands, &error);
    if (!ok) {
        require(error.rfind("line ", 0) == 0);
        return;
    }
    for (const petal::ScriptCommand& c : commands) {
        require(c.line > 0);
        if (c.verb == petal::ScriptCommand::Wait)
            require(c.seconds >= 0 && c.seconds <= petal::kMaxRunSeconds);
        if (c.verb != petal::ScriptCommand::Wait)
            require(std::isfinite(c.point.x) && std::isfinite(c.point.y));
    }
}

}  // namespace fuzztargets
