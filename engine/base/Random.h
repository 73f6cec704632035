#pragma once
#include <cstdint>

namespace petal {

// The engine's one random source: 32-bit values, reproducible from a seed.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    void seed(uint64_t seed);
    uint32_t next();
    uint64_t drawCount() const { return draws_; }

private:
    uint64_t state_ = 0, inc_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace petal
