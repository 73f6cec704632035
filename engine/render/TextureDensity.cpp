#include "engine/render/TextureDensity.h"

namespace petal {

namespace {
// How far past a threshold the density drawn now is kept: a few per cent either way.
constexpr float kStayBand = 0.04f;

int smallestUnmagnified(float pixelsPerPoint) {
    for (int density = 1; density < kDensestPicture; ++density)
        if (pixelsPerPoint <= float(density) * kMostMagnified) return density;
    return kDensestPicture;
}
}  // namespace

int pictureDensityFor(float pixelsPerPoint, int current) {
    const int wanted = smallestUnmagnified(pixelsPerPoint);
    if (current < 1 || current > kDensestPicture || wanted == current) return wanted;
    // The current density still serves just past its upper threshold, and just below its lower.
    const bool notTooMagnified =
        current == kDensestPicture || pixelsPerPoint <= float(current) * kMostMagnified * (1 + kStayBand);
    const bool notTooDense =
        current == 1 || pixelsPerPoint > float(current - 1) * kMostMagnified * (1 - kStayBand);
    return notTooMagnified && notTooDense ? current : wanted;
}

}  // namespace petal
