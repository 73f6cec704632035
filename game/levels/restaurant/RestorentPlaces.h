#pragma once
// Where the dinner's pieces wait off the screen and where the menu card stands, on each
// canvas. The wide canvas shows the tall composition whole, zoomed out about its middle
// (x 384), from x -530 to 1298: there the booth, the table, the boy and the girl wait, and
// leave to, further out.
#include "engine/base/Geometry.h"
#include "game/app/Layout.h"

struct RestorentPlaces {
    petal::Vec2 chairOut, tableOut, boyOut, figureOut;
};

inline constexpr RestorentPlaces kWideRestorent{{-900, 248}, {1670, 69}, {1430, 266}, {-1390, -225}};
inline constexpr RestorentPlaces kTallRestorent{{-296, 248}, {1090, 69}, {1326, 266}, {-850, -225}};

// The zoom that shows the tall composition whole on the wide canvas: from the table's foot
// to the lights above the window.
inline constexpr WideZoom kRestorentZoom{0.7f, -128.f, 384.f};

inline const RestorentPlaces& restorentPlaces() { return byCanvas(kWideRestorent, kTallRestorent); }
