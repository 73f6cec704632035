#pragma once
// Pictures side by side in reading order, each shrunk to a thumbnail, on one sheet.
#include <vector>

#include "engine/render/Texture.h"

namespace petal {

struct ContactSheetLayout {
    int columns = 6;
    int thumbWidth = 192;  // pixels; the height keeps each picture's shape
    int gap = 8;
};

// An empty image when there are no pictures. `captions`, when given, holds one image (or null)
// per picture, laid under it on the paper, as wide as a thumbnail at most.
Image makeContactSheet(const std::vector<const Image*>& pictures, ContactSheetLayout layout = {},
                       const std::vector<const Image*>& captions = {});
// A box-filtered copy of the image at the given size (premultiplied pixels stay premultiplied).
Image shrinkImage(const Image& image, int width, int height);

}  // namespace petal
