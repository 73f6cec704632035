#include "engine/autoplay/ContactSheet.h"

#include <algorithm>

namespace petal {

Image shrinkImage(const Image& image, int width, int height) {
    Image out;
    if (image.empty() || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * image.height / height, y1 = std::max(y0 + 1, (y + 1) * image.height / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * image.width / width, x1 = std::max(x0 + 1, (x + 1) * image.width / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.pixels[(size_t(sy) * image.width + sx) * 4 + c];
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) out.pixels[(size_t(y) * width + x) * 4 + c] = uint8_t(sum[c] / count);
        }
    }
    return out;
}

namespace {

// Premultiplied `over` onto opaque `sheet` at (left, top), clipped to `maxWidth`.
void lay(const Image& over, Image& sheet, int left, int top, int maxWidth) {
    const int w = std::min(over.width, maxWidth);
    for (int y = 0; y < over.height && top + y < sheet.height; ++y)
        for (int x = 0; x < w && left + x < sheet.width; ++x) {
            const uint8_t* src = &over.pixels[(size_t(y) * over.width + x) * 4];
            uint8_t* dst = &sheet.pixels[(size_t(top + y) * sheet.width + left + x) * 4];
            for (int c = 0; c < 3; ++c) dst[c] = uint8_t(src[c] + dst[c] * (255 - src[3]) / 255);
        }
}

}  // namespace

Image makeContactSheet(const std::vector<const Image*>& pictures, ContactSheetLayout layout,
                       const std::vector<const Image*>& captions) {
    Image sheet;
    if (pictures.empty() || layout.columns <= 0 || layout.thumbWidth <= 0) return sheet;
    // Every cell as tall as the tallest thumbnail, so rows line up.
    int cellHeight = 1;
    for (const Image* p : pictures)
        if (p && !p->empty()) cellHeight = std::max(cellHeight, p->height * layout.thumbWidth / p->width);
    int captionHeight = 0;
    for (const Image* c : captions)
        if (c && !c->empty()) captionHeight = std::max(captionHeight, c->height);
    const int thumbHeight = cellHeight;
    cellHeight += captionHeight;
    const int count = int(pictures.size());
    const int columns = std::min(layout.columns, count);
    const int rows = (count + columns - 1) / columns;
    sheet.width = layout.gap + columns * (layout.thumbWidth + layout.gap);
    sheet.height = layout.gap + rows * (cellHeight + layout.gap);
    sheet.pixels.resize(size_t(sheet.width) * sheet.height * 4);
    for (size_t i = 0; i < sheet.pixels.size(); i += 4) {  // opaque dark grey paper
        sheet.pixels[i] = sheet.pixels[i + 1] = sheet.pixels[i + 2] = 40;
        sheet.pixels[i + 3] = 255;
    }
    for (int i = 0; i < count; ++i) {
        const Image* p = pictures[size_t(i)];
        if (!p || p->empty()) continue;
        const Image thumb =
            shrinkImage(*p, layout.thumbWidth, std::max(1, p->height * layout.thumbWidth / p->width));
        const int left = layout.gap + (i % columns) * (layout.thumbWidth + layout.gap);
        const int top = layout.gap + (i / columns) * (cellHeight + layout.gap);
        for (int y = 0; y < thumb.height; ++y)
            std::copy_n(&thumb.pixels[size_t(y) * thumb.width * 4], size_t(thumb.width) * 4,
                        &sheet.pixels[(size_t(top + y) * sheet.width + left) * 4]);
        if (size_t(i) < captions.size() && captions[size_t(i)])
            lay(*captions[size_t(i)], sheet, left, top + thumbHeight, layout.thumbWidth);
    }
    return sheet;
}

}  // namespace petal
