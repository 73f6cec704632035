// Prints where a screenshot's picture lies and how sharp it is: the bounding box of every pixel
// that is not the bar colour, as "width height left top right bottom edge" (right and bottom
// exclusive), for the e2e window checks. `edge` is the median width, in pixels, of the picture's
// strong edges along its rows: the distance over which the brightness climbs from 10 % to 90 %
// of its step (a hard edge is under 1, an antialiased one about 1, a picture scaled up after
// drawing wider). Usage: picture_box SCREENSHOT.png R G B
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace {

constexpr int kStepAtLeast = 3;   // of 255: smaller changes are the picture's shading, not an edge
constexpr int kStrongEdge = 96;   // of 255: the whole climb of an edge that counts
constexpr int kBorderPixels = 3;  // left out next to the bars

// Brightness 0..255 of pixel x, y.
int brightness(const petal::Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 4];
    return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

// Where, between 0 and n, a climb of these steps reaches `share` of its total.
float reach(const std::vector<int>& steps, float share) {
    int total = 0;
    for (int s : steps) total += s;
    const float goal = share * float(total);
    float sum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (sum + float(steps[i]) >= goal) return float(i) + (goal - sum) / float(steps[i]);
        sum += float(steps[i]);
    }
    return float(steps.size());
}

// Median 10-90 % width of the strong edges along the rows of the box.
float edgeWidth(const petal::Image& img, int left, int top, int right, int bottom) {
    std::vector<float> widths;
    for (int y = top + kBorderPixels; y < bottom - kBorderPixels; ++y) {
        std::vector<int> climb;  // the steps of the run going on, made positive
        int sign = 0;
        auto close = [&] {
            int total = 0;
            for (int s : climb) total += s;
            if (total >= kStrongEdge) widths.push_back(reach(climb, 0.9f) - reach(climb, 0.1f));
            climb.clear();
        };
        for (int x = left + kBorderPixels; x + 1 < right - kBorderPixels; ++x) {
            const int step = brightness(img, x + 1, y) - brightness(img, x, y);
            const int s = step >= kStepAtLeast ? 1 : step <= -kStepAtLeast ? -1 : 0;
            if (s != sign) close();
            sign = s;
            if (s != 0) climb.push_back(std::abs(step));
        }
        close();
    }
    if (widths.empty()) return 0.f;
    std::nth_element(widths.begin(), widths.begin() + long(widths.size() / 2), widths.end());
    return widths[widths.size() / 2];
}

}  // namespace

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
    std::printf("%d %d %d %d %d %d %.2f\n", img.width, img.height, left, top, right, bottom,
                right > left ? edgeWidth(img, left, top, right, bottom) : 0.f);
    return 0;
}
