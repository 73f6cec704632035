#include "engine/render/RenderBackend.h"

#include <algorithm>

namespace petal {

Image RenderBackend::readTarget(const Texture& target) {
    // No pixels are drawn here: the surface reads back as transparent, at its size.
    Image img;
    img.width = target.width();
    img.height = target.height();
    img.pixels.assign(size_t(std::max(img.width, 0)) * size_t(std::max(img.height, 0)) * 4, 0);
    return img;
}

TextMetrics RenderBackend::measureText(const std::string& text, const LabelStyle& style) {
    return estimateTextMetrics(text, style);
}

TextMetrics estimateTextMetrics(const std::string& text, const LabelStyle& style) {
    const float fontSize = style.fontSize;
    if (text.empty()) return {};
    size_t lines = 1, longest = 0, current = 0;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {  // count code points, not continuation bytes
            ++current;
        }
    }
    longest = std::max(longest, current);
    return {0.55f * fontSize * float(longest), 1.2f * fontSize * float(lines)};
}

}  // namespace petal
