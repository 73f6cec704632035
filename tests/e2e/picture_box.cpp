// Prints where a screenshot's picture lies: the bounding box of every pixel that is not the bar
// colour, as "width height left top right bottom" (right and bottom exclusive), for the e2e
// letterbox check. Usage: picture_box SCREENSHOT.png R G B
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Texture.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: picture_box SCREENSHOT.png R G B\n");
        return 2;
    }
    std::string error;
    const petal::Image img = petal::decodePng(argv[1], &error);
    if (img.empty()) {
        std::fprintf(stderr, "picture_box: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const int bar[3] = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    constexpr int kTolerance = 6;  // the bars are one flat colour; the picture is anything else
    int left = img.width, top = img.height, right = 0, bottom = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 4];
            bool isBar = true;
            for (int k = 0; k < 3; ++k) isBar = isBar && std::abs(p[k] - bar[k]) <= kTolerance;
            if (isBar) continue;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    std::printf("%d %d %d %d %d %d\n", img.width, img.height, left, top, right, bottom);
    return 0;
}
