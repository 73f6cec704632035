// The boy, the girl (as a small figure) and the father, drawn at any size for scenes and portraits.
#pragma once
#include "canvas.h"

namespace assetgen::people {

inline constexpr Rgb kBoyHair = rgb(70, 46, 36);
inline constexpr Rgb kGirlHair = rgb(122, 78, 52);
inline constexpr Rgb kBoyShirt = rgb(92, 140, 214);
inline constexpr Rgb kSkinLine = rgb(214, 150, 130);

// Head of radius r centred at (x, y), y up.
void boyHead(cairo_t* cr, double x, double y, double r, bool fromBehind = false);
void girlHead(cairo_t* cr, double x, double y, double r);
void fatherHead(cairo_t* cr, double x, double y, double r);
// A rounded torso (shoulders at top) of the given width and height, top centre at (x, y).
void torso(cairo_t* cr, double x, double y, double w, double h, const Rgb& shirt);
void smile(cairo_t* cr, double x, double y, double w);

}  // namespace assetgen::people
