#pragma once
// Small images made in code, for tests that write or compare pixels.
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace testsupport {

// An RGBA image of w x h filled by fn(x, y) -> premultiplied pixel, rows top to bottom.
template <class Fn>
petal::Image makeImage(int w, int h, Fn fn) {
    petal::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const petal::Color4B c = fn(x, y);
            uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

}  // namespace testsupport
