/*
 * Draws small pictures straight onto a cairo context, each built from simple shapes laid back to
 * front. A function lays a path, then calls a helper that fills or strokes it, so the order of
 * these pairs decides which shape covers which. Positions and lengths are mostly fractions of s
 * measured from (x, y), while many outline widths are fixed numbers such as 3, so outlines look
 * heavier on a small icon. The functions share nothing but the context, and the two that rotate it
 * save and restore it around the turn.
 */
#include "icons.h"

#include <cmath>

namespace assetgen::icons {

// The dark shape sits 6 lower than the face: with s = 100 it spans y - 50 to y + 44 and the face y
// - 44 to y + 48, which leaves a shadow 6 high under the face. The face's outline is laid twice,
// once for the gradient and once for the border. s must be above 8, or the face has no height.
void tile(cairo_t* cr, double x, double y, double s, const Rgb& base) {
    roundRectPath(cr, x - s / 2 + 3, y - s / 2, s - 6, s - 6, s * 0.22);
    fillOnly(cr, base.darker(0.6).withAlpha(0.35));
    roundRectPath(cr, x - s / 2 + 3, y - s / 2 + 6, s - 6, s - 8, s * 0.22);
    fillLinear(cr, 0, y + s / 2, 0, y - s / 2, base.lighter(0.5), base);
    roundRectPath(cr, x - s / 2 + 3, y - s / 2 + 6, s - 6, s - 8, s * 0.22);
    strokeOnly(cr, pal::white, s * 0.04);
}

void comb(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - s * 0.4, y + s * 0.05, s * 0.8, s * 0.16, s * 0.05);
    fillStroke(cr, pal::rose, pal::ink, 3);
    // Teeth are 0.045 s wide at steps of 0.09 s, so gaps and teeth are equal. They reach up to y +
    // 0.06 s, just past the spine's lower edge at y + 0.05 s, which keeps the join closed.
    for (int i = 0; i < 9; ++i) {
        cairo_rectangle(cr, x - s * 0.36 + i * s * 0.09, y - s * 0.28, s * 0.045, s * 0.34);
        fillStroke(cr, pal::rose, pal::ink, 1.5);
    }
}

void hairbrush(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - s * 0.08, y - s * 0.45, s * 0.16, s * 0.45, s * 0.06);
    fillStroke(cr, pal::wood, pal::ink, 3);
    ellipsePath(cr, x, y + s * 0.18, s * 0.26, s * 0.28);
    fillStroke(cr, pal::pink, pal::ink, 3);
    // The 5 by 5 grid loses its four corners, where i * i + j * j is 8, and keeps points such as
    // (1, 2) with 5, so 21 dots follow the oval.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            if (i * i + j * j <= 5) {
                circlePath(cr, x + i * s * 0.08, y + s * 0.18 + j * s * 0.09, s * 0.018);
                fillOnly(cr, pal::ink);
            }
}

void tiara(cairo_t* cr, double x, double y, double s) {
    polygonPath(cr, {{x - s * 0.4, y - s * 0.15},
                     {x - s * 0.38, y + s * 0.12},
                     {x - s * 0.2, y},
                     {x, y + s * 0.32},
                     {x + s * 0.2, y},
                     {x + s * 0.38, y + s * 0.12},
                     {x + s * 0.4, y - s * 0.15}});
    fillStroke(cr, pal::gold, pal::ink, 3);
    circlePath(cr, x, y + s * 0.05, s * 0.07);
    fillOnly(cr, pal::rose);
}

void earrings(cairo_t* cr, double x, double y, double s) {
    for (double dx : {-0.18, 0.18}) {
        circlePath(cr, x + dx * s, y + s * 0.22, s * 0.05);
        fillStroke(cr, pal::gold, pal::ink, 2);
        // The wire starts at the ring's lowest point, 0.22 - 0.05 = 0.17 s above y.
        cairo_move_to(cr, x + dx * s, y + s * 0.17);
        cairo_line_to(cr, x + dx * s, y - s * 0.02);
        strokeOnly(cr, pal::gold.darker(), 3);
        heartPath(cr, x + dx * s, y - s * 0.14, s * 0.3);
        fillStroke(cr, pal::rose, pal::ink, 2.5);
    }
}

void eye(cairo_t* cr, double x, double y, double s) {
    // Both curves share the corners at x ± 0.4 s. Control points 0.3 s away pull a curve only
    // three quarters as far, 0.225 s, so the iris of radius 0.15 s stays clear of the lids.
    cairo_move_to(cr, x - s * 0.4, y);
    cairo_curve_to(cr, x - s * 0.2, y + s * 0.3, x + s * 0.2, y + s * 0.3, x + s * 0.4, y);
    cairo_curve_to(cr, x + s * 0.2, y - s * 0.3, x - s * 0.2, y - s * 0.3, x - s * 0.4, y);
    cairo_close_path(cr);
    fillStroke(cr, pal::white, pal::ink, 3);
    circlePath(cr, x, y, s * 0.15);
    fillStroke(cr, pal::blue, pal::ink, 2);
    circlePath(cr, x, y, s * 0.06);
    fillOnly(cr, pal::ink);
    circlePath(cr, x + s * 0.05, y + s * 0.05, s * 0.03);
    fillOnly(cr, pal::white);
}

void blushBrush(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    // The brush is drawn upright about the origin; with y up, the negative angle leans its tip to
    // the right. Its parts overlap so that no gap shows: the handle ends at 0.05 s, the grey band
    // runs from 0.02 s to 0.12 s and the tip starts at 0.09 s.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.6);
    roundRectPath(cr, -s * 0.05, -s * 0.45, s * 0.1, s * 0.5, s * 0.04);
    fillStroke(cr, pal::wood, pal::ink, 3);
    cairo_rectangle(cr, -s * 0.07, s * 0.02, s * 0.14, s * 0.1);
    fillStroke(cr, pal::grey, pal::ink, 2);
    ellipsePath(cr, 0, s * 0.26, s * 0.12, s * 0.17);
    fillStroke(cr, pal::blush, pal::ink, 3);
    cairo_restore(cr);
    // Drawn after the restore, so this offset is not turned with the brush.
    circlePath(cr, x + s * 0.22, y - s * 0.2, s * 0.12);
    fillStroke(cr, pal::blush.lighter(0.2), pal::ink, 2);
}

void mascara(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.7);
    roundRectPath(cr, -s * 0.07, -s * 0.45, s * 0.14, s * 0.45, s * 0.05);
    fillStroke(cr, pal::violet, pal::ink, 3);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, s * 0.2);
    strokeOnly(cr, pal::ink, 3);
    roundRectPath(cr, -s * 0.05, s * 0.2, s * 0.1, s * 0.22, s * 0.04);
    fillOnly(cr, pal::ink);
    cairo_restore(cr);
}

void palette(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - s * 0.42, y - s * 0.3, s * 0.84, s * 0.6, s * 0.1);
    fillStroke(cr, pal::cream, pal::ink, 3);
    const Rgb cols[] = {pal::violet, pal::sky, pal::pink, pal::gold, pal::mint, pal::orange};
    // i % 3 is the column and i / 3 the row, counted downwards: i = 4, mint, lands at (x, y - 0.12
    // s). The bound must match the length of cols.
    for (int i = 0; i < 6; ++i) {
        circlePath(cr, x - s * 0.26 + (i % 3) * s * 0.26, y + s * 0.12 - (i / 3) * s * 0.24, s * 0.09);
        fillStroke(cr, cols[i], pal::ink, 2);
    }
}

void lipstick(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - s * 0.13, y - s * 0.42, s * 0.26, s * 0.36, s * 0.04);
    fillStroke(cr, pal::gold, pal::ink, 3);
    cairo_rectangle(cr, x - s * 0.1, y - s * 0.06, s * 0.2, s * 0.14);
    fillStroke(cr, pal::gold.lighter(), pal::ink, 2);
    // The stick starts where the band below it ends, at y + 0.08 s; the unequal upper corners, 0.3
    // s and 0.4 s, slant its tip.
    polygonPath(cr, {{x - s * 0.08, y + s * 0.08},
                     {x + s * 0.08, y + s * 0.08},
                     {x + s * 0.08, y + s * 0.3},
                     {x - s * 0.08, y + s * 0.4}});
    fillStroke(cr, pal::rose, pal::ink, 3);
}

void dressOnHanger(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x - s * 0.3, y + s * 0.22);
    cairo_line_to(cr, x, y + s * 0.36);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.22);
    strokeOnly(cr, pal::wood.darker(), 4);
    // Without a new sub-path cairo_arc would draw a line from any current point to the start of
    // the hook.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y + s * 0.42, s * 0.05, -M_PI * 0.3, M_PI);
    strokeOnly(cr, pal::grey.darker(), 3);
    polygonPath(cr, {{x - s * 0.14, y + s * 0.26},
                     {x + s * 0.14, y + s * 0.26},
                     {x + s * 0.1, y + s * 0.05},
                     {x + s * 0.34, y - s * 0.42},
                     {x - s * 0.34, y - s * 0.42},
                     {x - s * 0.1, y + s * 0.05}});
    fillStroke(cr, pal::pink, pal::ink, 3);
}

void necklace(cairo_t* cr, double x, double y, double s) {
    for (int i = 0; i <= 12; ++i) {
        // The angle runs from 1.1 pi to 1.9 pi, where the sine is negative, so the 13 beads hang
        // in a bow. The lowest, i = 6 at 1.5 pi, sits at y - 0.15 s, just above the heart's
        // centre.
        const double a = M_PI * (1.1 + 0.8 * i / 12.0);
        circlePath(cr, x + s * 0.32 * std::cos(a), y + s * 0.25 + s * 0.4 * std::sin(a), s * 0.04);
        fillStroke(cr, pal::cream, pal::grey.darker(), 1.5);
    }
    heartPath(cr, x, y - s * 0.22, s * 0.26);
    fillStroke(cr, pal::rose, pal::ink, 2.5);
}

void shoe(cairo_t* cr, double x, double y, double s, const Rgb& colour) {
    // The heel goes first so that the shoe's body covers its upper end.
    polygonPath(cr, {{x + s * 0.22, y - s * 0.08},
                     {x + s * 0.26, y - s * 0.28},
                     {x + s * 0.3, y - s * 0.28},
                     {x + s * 0.32, y + s * 0.06}});
    fillStroke(cr, colour.darker(0.7), pal::ink, 2.5);
    cairo_move_to(cr, x - s * 0.4, y - s * 0.2);
    cairo_curve_to(cr, x - s * 0.42, y, x - s * 0.2, y + s * 0.04, x, y - s * 0.02);
    cairo_curve_to(cr, x + s * 0.1, y + s * 0.1, x + s * 0.26, y + s * 0.16, x + s * 0.34, y + s * 0.08);
    cairo_line_to(cr, x + s * 0.32, y - s * 0.06);
    cairo_curve_to(cr, x + s * 0.1, y - s * 0.1, x - s * 0.1, y - s * 0.2, x - s * 0.4, y - s * 0.2);
    cairo_close_path(cr);
    fillStroke(cr, colour, pal::ink, 3);
}

void rose(cairo_t* cr, double x, double y, double s, const Rgb& colour) {
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + s * 0.05, y - s * 0.25, x - s * 0.05, y - s * 0.35, x, y - s * 0.48);
    strokeOnly(cr, pal::leaf.darker(0.7), s * 0.05);
    for (double side : {-1.0, 1.0}) {
        ellipsePath(cr, x + side * s * 0.12, y - s * 0.25, s * 0.12, s * 0.05);
        fillStroke(cr, pal::leaf, pal::leaf.darker(0.6), 2);
    }
    // The bloom reaches down to y - 0.12 s and so hides the top of the stem, which starts at y.
    circlePath(cr, x, y + s * 0.12, s * 0.24);
    fillStroke(cr, colour, colour.darker(0.55), 3);
    for (int k = 0; k < 3; ++k) {
        cairo_new_sub_path(cr);
        // Each arc covers 1.2 pi; its radius shrinks from 0.16 s to 0.12 s and 0.08 s while its
        // start turns by 0.3 pi, which gives the look of curled petals.
        cairo_arc(cr, x + (k - 1) * s * 0.05, y + s * 0.14 + k * s * 0.02, s * (0.16 - k * 0.04),
                  M_PI * (0.1 + k * 0.3), M_PI * (1.3 + k * 0.3));
        strokeOnly(cr, colour.darker(0.6), 3);
    }
}

void frame(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - s * 0.36, y - s * 0.4, s * 0.72, s * 0.8, s * 0.06);
    fillStroke(cr, pal::gold, pal::ink, 3);
    // The inner panel is 0.12 s smaller on every side, which leaves an even gold border.
    roundRectPath(cr, x - s * 0.24, y - s * 0.28, s * 0.48, s * 0.56, s * 0.04);
    fillStroke(cr, pal::sky.lighter(), pal::ink, 2);
    heartPath(cr, x, y, s * 0.22);
    fillOnly(cr, pal::rose);
}

void letterA(cairo_t* cr, double x, double y, double s) {
    drawText(cr, "Aa", x, y, s * 0.5, pal::rose, pal::white, 3);
}

void hearts(cairo_t* cr, double x, double y, double s) {
    heartPath(cr, x - s * 0.12, y + s * 0.04, s * 0.5);
    fillStroke(cr, pal::rose, pal::ink, 3);
    heartPath(cr, x + s * 0.18, y - s * 0.12, s * 0.34);
    fillStroke(cr, pal::pink, pal::ink, 3);
}

}  // namespace assetgen::icons
