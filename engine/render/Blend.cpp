/*
 * Turns GL blend enum numbers into BlendFactor values with one switch; 770 in decimal, for
 * example, is 0x0302 and gives SrcAlpha.
 */
#include "engine/render/Blend.h"

namespace petal {

BlendFactor BlendFunc::fromGL(int glEnum) {
    switch (glEnum) {
        case 0:
            return BlendFactor::Zero;
        case 1:
            return BlendFactor::One;
        case 0x0300:
            return BlendFactor::SrcColor;
        case 0x0301:
            return BlendFactor::OneMinusSrcColor;
        case 0x0302:
            return BlendFactor::SrcAlpha;
        case 0x0303:
            return BlendFactor::OneMinusSrcAlpha;
        case 0x0304:
            return BlendFactor::DstAlpha;
        case 0x0305:
            return BlendFactor::OneMinusDstAlpha;
        case 0x0306:
            return BlendFactor::DstColor;
        case 0x0307:
            return BlendFactor::OneMinusDstColor;
        // Gives the same result as 1 does, so a caller cannot tell an unknown number from a real
        // One.
        default:
            return BlendFactor::One;
    }
}

}  // namespace petal
