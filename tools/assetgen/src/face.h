// Geometry of the girl's face, in the scene coordinates of the makeup close-up (y up). Every face
// layer is drawn in these coordinates at the point where the game places it, so they stack exactly;
// the spa's face points (checkpoints, hairs, pimples) lie on the same face.
#pragma once
#include <cairo.h>

#include <vector>

#include "canvas.h"

namespace assetgen::face {

inline constexpr double kCentreX = 388;
inline constexpr Pt kLeftEye{290, 578}, kRightEye{488, 578};
inline constexpr double kEyeHalfWidth = 58, kEyeHalfHeight = 30;
inline constexpr double kBrowY = 655;
inline constexpr Pt kLeftCheek{283, 455}, kRightCheek{509, 455};
inline constexpr Pt kMouth{389, 401};
inline constexpr Pt kLeftLobe{188, 518}, kRightLobe{588, 518};

inline std::vector<Pt> outline() {
    return {{388, 872}, {498, 852}, {568, 782}, {588, 680}, {584, 580}, {566, 480}, {522, 398}, {460, 348},
            {388, 330}, {316, 348}, {254, 398}, {210, 480}, {192, 580}, {188, 680}, {208, 782}, {278, 852}};
}

inline void outlinePath(cairo_t* cr) { smoothClosedPath(cr, outline()); }

// Almond-shaped eye opening.
inline void eyePath(cairo_t* cr, const Pt& c, double grow = 0) {
    const double hw = kEyeHalfWidth + grow, hh = kEyeHalfHeight + grow;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - hw, c.y);
    cairo_curve_to(cr, c.x - hw * 0.5, c.y + hh * 1.3, c.x + hw * 0.5, c.y + hh * 1.3, c.x + hw,
                   c.y + hh * 0.1);
    cairo_curve_to(cr, c.x + hw * 0.5, c.y - hh * 1.1, c.x - hw * 0.5, c.y - hh * 1.1, c.x - hw, c.y);
    cairo_close_path(cr);
}

inline void bothEyes(cairo_t* cr, double grow = 0) {
    eyePath(cr, kLeftEye, grow);
    eyePath(cr, kRightEye, grow);
}

// The brow arc over an eye (side -1 left, +1 right).
inline std::vector<Pt> browLine(const Pt& eye, double lift = 0) {
    const double s = eye.x < kCentreX ? -1 : 1;
    return {{eye.x - s * 52, kBrowY - 8 + lift},
            {eye.x + s * 4, kBrowY + 12 + lift},
            {eye.x + s * 58, kBrowY - 4 + lift}};
}

}  // namespace assetgen::face
