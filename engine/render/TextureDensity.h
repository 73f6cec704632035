#pragma once
// Pictures drawn denser than one pixel a point. A texture keeps its size in points; a renderer
// whose output shows the canvas magnified uploads the picture's denser file instead, so full
// screen and large windows stay sharp. Denser files lie beside their picture, in a folder named
// for their density ("wide/MS_bg.png" at 2: "wide/2x/MS_bg.png"), each exactly that many times
// the picture's size; a picture without one is drawn from its own pixels.
#include <string>

namespace petal {

// The densities the asset pack draws besides 1, densest last.
inline constexpr int kDenserPictures[] = {2, 3};
inline constexpr int kDensestPicture = 3;

// A picture's file at `density` pixels a point (its own name at 1); works on names and paths.
inline std::string densityFile(const std::string& file, int density) {
    if (density <= 1) return file;
    const size_t slash = file.rfind('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    return file.substr(0, name) + std::to_string(density) + "x/" + file.substr(name);
}

// The density to draw pictures at when the output shows `pixelsPerPoint` pixels for each of
// their points: the smallest whose pixels are magnified no more than kMostMagnified (beyond
// the densest, the densest). Near a threshold the density drawn now (`current`) stays, so a
// window resized to and fro across it does not upload its pictures again each time.
inline constexpr float kMostMagnified = 1.15f;
int pictureDensityFor(float pixelsPerPoint, int current);

}  // namespace petal
