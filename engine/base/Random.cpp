#include "engine/base/Random.h"

namespace petal {

// PCG32 (XSH RR): small state, good statistics, and the same sequence on every platform.
Random::Random(uint64_t seed) { this->seed(seed); }

void Random::seed(uint64_t seed) {
    inc_ = (seed << 1u) | 1u;
    state_ = 0;
    next();
    state_ += seed;
    next();
    draws_ = 0;
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    ++draws_;
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

}  // namespace petal
