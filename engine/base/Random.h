#pragma once
#include <cstdint>

namespace petal {

// The engine's one random source: 32-bit values, reproducible from a seed.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    void seed(uint64_t seed);
    // In the header: the spa's shower draws a few values for every drop.
    uint32_t next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        ++draws_;
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
    uint64_t drawCount() const { return draws_; }

private:
    uint64_t state_ = 0, inc_ = 0;
    uint64_t draws_ = 0;
};

}  // namespace petal
