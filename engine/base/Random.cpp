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

}  // namespace petal
