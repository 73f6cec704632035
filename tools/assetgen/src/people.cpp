/*
 * Draws heads and a torso from plain cairo paths, with y pointing up and nearly every length a
 * fraction of the radius or width, so one drawing serves any size. A head is painted back to
 * front: ears, face, hair, then eyes and mouth, and later shapes hide the edges of earlier ones.
 * The three front views share faceDisc, while the boy and the girl also share eyes. Paths go
 * straight onto the caller's context, so arcs are preceded by a new sub-path to avoid a stray line
 * from the last point.
 */
#include "people.h"

#include <algorithm>
#include <cmath>

namespace assetgen::people {

// The arc runs clockwise through the bottom of a circle centred above y, which turns the corners
// up. With w = 10 it is about 12 wide and its lowest point is 2 below y.
void smile(cairo_t* cr, double x, double y, double w) {
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x, y + w * 0.5, w * 0.7, -0.5, -M_PI + 0.5);
    // The floor keeps the line visible on small figures; the same pattern is used for most
    // outlines here.
    strokeOnly(cr, pal::ink, std::max(2.0, w * 0.15));
}

namespace {
void eyes(cairo_t* cr, double x, double y, double r) {
    for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, x + s * r * 0.36, y + r * 0.05, r * 0.1, r * 0.14);
        fillOnly(cr, pal::ink);
        // The highlight is shifted by +0.03 r for both eyes, not mirrored by s, so the light seems
        // to come from one side.
        circlePath(cr, x + s * r * 0.36 + r * 0.03, y + r * 0.1, r * 0.035);
        fillOnly(cr, pal::white);
    }
    for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, x + s * r * 0.55, y - r * 0.25, r * 0.14, r * 0.08);
        fillOnly(cr, pal::blush.withAlpha(0.6));
    }
}
// Ears go first so the face covers their inner part: they reach 1.11 r from the centre and the
// face 0.92 r, which leaves about 0.19 r showing.
void faceDisc(cairo_t* cr, double x, double y, double r) {
    for (double s : {-1.0, 1.0}) {
        ellipsePath(cr, x + s * r * 0.95, y, r * 0.16, r * 0.24);
        fillStroke(cr, pal::skin, kSkinLine, std::max(1.5, r * 0.04));
    }
    ellipsePath(cr, x, y, r * 0.92, r);
    fillStroke(cr, pal::skin, kSkinLine, std::max(1.5, r * 0.05));
}
}  // namespace

void boyHead(cairo_t* cr, double x, double y, double r, bool fromBehind) {
    if (fromBehind) {
        for (double s : {-1.0, 1.0}) {
            ellipsePath(cr, x + s * r * 0.95, y - r * 0.05, r * 0.16, r * 0.24);
            fillStroke(cr, pal::skin, kSkinLine, std::max(1.5, r * 0.04));
        }
        // From behind, the hair takes the place of the face with the same ellipse, so both views
        // have one head size. Five lighter strands follow, and the return skips the features.
        ellipsePath(cr, x, y, r * 0.92, r);
        fillStroke(cr, kBoyHair, kBoyHair.darker(0.6), std::max(2.0, r * 0.05));
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, x + i * r * 0.25, y + r * 0.8);
            cairo_curve_to(cr, x + i * r * 0.3, y + r * 0.2, x + i * r * 0.2, y - r * 0.3, x + i * r * 0.28,
                           y - r * 0.7);
            strokeOnly(cr, kBoyHair.lighter(0.2), std::max(1.5, r * 0.04));
        }
        return;
    }
    faceDisc(cr, x, y, r);
    // hair: a tuft over the top
    cairo_new_sub_path(cr);
    // Runs from right to left over the crown, then two curves come back as an uneven fringe. The
    // last point lies close to the arc's start, so closing adds hardly any line.
    cairo_arc(cr, x, y + r * 0.05, r * 0.96, M_PI * 0.02, M_PI * 0.98);
    cairo_curve_to(cr, x - r * 0.6, y + r * 0.55, x - r * 0.1, y + r * 0.4, x + r * 0.1, y + r * 0.62);
    cairo_curve_to(cr, x + r * 0.4, y + r * 0.45, x + r * 0.8, y + r * 0.5, x + r * 0.96, y + r * 0.1);
    cairo_close_path(cr);
    fillStroke(cr, kBoyHair, kBoyHair.darker(0.6), std::max(2.0, r * 0.05));
    eyes(cr, x, y, r);
    smile(cr, x, y - r * 0.45, r * 0.3);
}

void girlHead(cairo_t* cr, double x, double y, double r) {
    // long hair behind
    roundRectPath(cr, x - r * 1.15, y - r * 1.5, r * 2.3, r * 2.5, r * 0.9);
    // Painted before the face so that it shows only around it. It reaches from 1.5 r below the
    // centre to 1 r above, level with the top of the front hair drawn later.
    fillStroke(cr, kGirlHair, kGirlHair.darker(0.6), std::max(2.0, r * 0.05));
    faceDisc(cr, x, y, r);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y + r * 0.02, r * 0.98, 0, M_PI);
    cairo_curve_to(cr, x - r * 0.7, y + r * 0.5, x - r * 0.1, y + r * 0.45, x + r * 0.2, y + r * 0.7);
    cairo_curve_to(cr, x + r * 0.5, y + r * 0.4, x + r * 0.9, y + r * 0.4, x + r * 0.98, y);
    cairo_close_path(cr);
    fillStroke(cr, kGirlHair, kGirlHair.darker(0.6), std::max(2.0, r * 0.05));
    eyes(cr, x, y, r);
    for (double s : {-1.0, 1.0}) {
        // two little lashes flicking out level from the eye's outer corner (slanted up they read as a frown)
        cairo_move_to(cr, x + s * r * 0.45, y + r * 0.12);
        cairo_line_to(cr, x + s * r * 0.55, y + r * 0.15);
        cairo_move_to(cr, x + s * r * 0.46, y + r * 0.04);
        cairo_line_to(cr, x + s * r * 0.56, y + r * 0.04);
        strokeOnly(cr, pal::ink, std::max(1.2, r * 0.04));
        // soft raised brows
        cairo_new_sub_path(cr);
        // This is the top part of a small circle, so the brow arches upward and peaks 0.35 r above
        // the centre.
        cairo_arc(cr, x + s * r * 0.36, y + r * 0.18, r * 0.17, M_PI * 0.22, M_PI * 0.78);
        strokeOnly(cr, kGirlHair.darker(0.8), std::max(1.5, r * 0.045));
    }
    // a small pink smile
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x, y - r * 0.3, r * 0.2, -0.6, -M_PI + 0.6);
    strokeOnly(cr, pal::rose, std::max(2.0, r * 0.08));
    heartPath(cr, x + r * 0.7, y + r * 0.8, r * 0.5);
    fillStroke(cr, pal::pink, pal::rose, std::max(1.5, r * 0.04));
}

void fatherHead(cairo_t* cr, double x, double y, double r) {
    faceDisc(cr, x, y, r);
    cairo_new_sub_path(cr);
    // The outer and inner circles touch at the top, as 0.1 + 0.95 and 0.3 + 0.75 both give 1.05 r.
    // The hair is thus thick at the sides and thins to nothing over the crown; changing one radius
    // alone would break that.
    cairo_arc(cr, x, y + r * 0.1, r * 0.95, M_PI * 0.1, M_PI * 0.9);
    cairo_arc_negative(cr, x, y + r * 0.3, r * 0.75, M_PI * 0.85, M_PI * 0.15);
    cairo_close_path(cr);
    fillStroke(cr, pal::grey.darker(0.7), pal::ink, std::max(2.0, r * 0.05));
    for (double s : {-1.0, 1.0}) {  // frowning brows and eyes
        // The inner end is lower than the outer one, 0.24 r against 0.38 r, which makes the frown.
        cairo_move_to(cr, x + s * r * 0.6, y + r * 0.38);
        cairo_line_to(cr, x + s * r * 0.15, y + r * 0.24);
        strokeOnly(cr, pal::ink, r * 0.1);
        circlePath(cr, x + s * r * 0.36, y + r * 0.06, r * 0.09);
        fillOnly(cr, pal::ink);
    }
    // moustache
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - r * 0.28);
    // Goes out to the left tip and back along the lower edge, then mirrors both curves on the
    // right. Keep the offsets paired to hold the symmetry.
    cairo_curve_to(cr, x - r * 0.3, y - r * 0.15, x - r * 0.55, y - r * 0.35, x - r * 0.6, y - r * 0.5);
    cairo_curve_to(cr, x - r * 0.3, y - r * 0.4, x - r * 0.1, y - r * 0.42, x, y - r * 0.36);
    cairo_curve_to(cr, x + r * 0.1, y - r * 0.42, x + r * 0.3, y - r * 0.4, x + r * 0.6, y - r * 0.5);
    cairo_curve_to(cr, x + r * 0.55, y - r * 0.35, x + r * 0.3, y - r * 0.15, x, y - r * 0.28);
    cairo_close_path(cr);
    fillOnly(cr, pal::grey.darker(0.55));
    cairo_move_to(cr, x - r * 0.2, y - r * 0.65);
    cairo_line_to(cr, x + r * 0.2, y - r * 0.65);
    strokeOnly(cr, pal::ink, r * 0.07);
}

void torso(cairo_t* cr, double x, double y, double w, double h, const Rgb& shirt) {
    // y is the top edge and the body hangs down to y - h. The corners widen from 0.4 w at the neck
    // to 0.96 w at the shoulders and w at the hem.
    smoothClosedPath(cr, {{x - w * 0.2, y},
                          {x + w * 0.2, y},
                          {x + w * 0.48, y - h * 0.12},
                          {x + w * 0.5, y - h},
                          {x - w * 0.5, y - h},
                          {x - w * 0.48, y - h * 0.12}});
    fillStroke(cr, shirt, shirt.darker(0.6), std::max(2.0, w * 0.015));
}

}  // namespace assetgen::people
