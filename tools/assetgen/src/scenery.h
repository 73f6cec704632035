// Pieces of the full-screen backgrounds. Backgrounds are 768x1280: the portrait layer is squeezed to
// 0.8 about its centre on tall screens, so it shows y from -128 to 1152 and the picture must reach both.
// Their wide versions (wide/, 1280x768) are for the landscape layer, squeezed in x: it shows x from
// -128 to 1152 and y from 0 to 768. Rooms drawn 1280 wide (kWideLeft to kWideRight) serve both (beginRoom).
#pragma once
#include <cmath>

#include "canvas.h"

namespace assetgen::scenery {

// Prepares a background canvas in scene coordinates (y up, canvas centre at 384,512, or at 512,384
// for a wide one).
inline void begin(Canvas& c) {
    if (c.wide())
        c.sceneSpace(512, 384);
    else
        c.sceneSpace(384, 512);
}

// The part of the scene a full-screen background shows, in scene coordinates.
struct Shown {
    double x0, y0, x1, y1;
};
inline Shown shown(const Canvas& c) {
    return c.wide() ? Shown{-128, 0, 1152, 768} : Shown{0, -128, 768, 1152};
}

// A band across the whole shown width, from y0 up to y1 (a little past both sides).
inline void band(cairo_t* cr, const Shown& s, double y0, double y1) {
    cairo_rectangle(cr, s.x0 - 10, y0, s.x1 - s.x0 + 20, y1 - y0);
}

// The wall behind everything, graded from top to bottom over all that shows.
inline void wall(cairo_t* cr, const Shown& s, const Rgb& top, const Rgb& bottom) {
    band(cr, s, s.y0 - 10, s.y1 + 10);
    fillLinear(cr, 0, s.y1, 0, s.y0, top, bottom);
}

// Prepares a room drawn once for both canvases (kWideLeft to kWideRight, 1280 high): its tall
// picture (768x1280) and its wide one (wide/, 1280x768) are each the part of that room the
// squeezed layer shows, both centred on the tall scene's centre, where the game places the room
// in either orientation. One square picture would serve both, but it keeps 2.6 MB more pixels in
// the renderer than either canvas ever shows.
inline void beginRoom(Canvas& c) { c.sceneSpace(384, 512); }

// The scene x range of a 1280-wide background, which also covers the landscape canvas: placed at
// its centre there, it shows x from -128 to 1152 of the squeezed layer.
inline constexpr double kWideLeft = -256, kWideRight = 1024;

inline void wall(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0 = -128, double y1 = 1152,
                 double x0 = -10, double x1 = 778) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    fillLinear(cr, 0, y1, 0, y0, top, bottom);
}

inline void floorBoards(cairo_t* cr, double top, const Rgb& col, double x0 = -10, double x1 = 778) {
    cairo_rectangle(cr, x0, -140, x1 - x0, top + 140);
    fillLinear(cr, 0, top, 0, -140, col.lighter(0.2), col.darker(0.85));
    // boards fan out from the middle of the room
    for (int i = int(std::floor(x0 / 96.0)); i * 96.0 < x1 + 96.0; ++i) {
        cairo_move_to(cr, i * 96.0, top);
        cairo_line_to(cr, i * 130.0 - 140, -140);
        strokeOnly(cr, col.darker(0.75), 2);
    }
}

inline void heartsPattern(cairo_t* cr, const Rgb& col, double y0, double y1, double step = 110, double x0 = 0,
                          double x1 = 800) {
    int row = 0;
    for (double y = y0; y < y1; y += step, ++row)
        for (double x = x0 + (row % 2) * step / 2; x < x1; x += step) {
            heartPath(cr, x, y, 22);
            fillOnly(cr, col);
        }
}

inline void window(cairo_t* cr, double x, double y, double w, double h, const Rgb& sky) {
    roundRectPath(cr, x - 10, y - 10, w + 20, h + 20, 14);
    fillStroke(cr, pal::cream, pal::wood.darker(), 3);
    cairo_rectangle(cr, x, y, w, h);
    fillLinear(cr, 0, y + h, 0, y, sky, sky.lighter(0.5));
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    strokeOnly(cr, pal::cream, 8);
}

}  // namespace assetgen::scenery
