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

// An empty image when there are no pictures.
Image makeContactSheet(const std::vector<const Image*>& pictures, ContactSheetLayout layout = {});
// A box-filtered copy of the image at the given size (premultiplied pixels stay premultiplied).
Image shrinkImage(const Image& image, int width, int height);

}  // namespace petal
