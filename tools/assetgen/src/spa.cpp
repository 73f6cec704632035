// The spa: face blemishes and masks (in the close-up's scene coordinates), tools for the panel and
// the tools in hand, whose tips and nozzle holes sit at the points the spa level tests.
#include <cmath>

#include "face.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

namespace {

using namespace face;
// Handed to sceneSpace by faceMask, so the dust, the dots and the three masks share one origin and
// stay aligned when one is laid over another.
const Pt kMaskCentre{387.5, 530.5};

// The face below the towel, without eyes and mouth. A mask spread on the face (`spread`) reaches a
// little past its outline, down under the chin, so no rim of skin or pimple on the edge shows.
void maskArea(cairo_t* cr, bool spread) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_save(cr);
    if (spread) {
        cairo_translate(cr, kCentreX, 600);
        cairo_scale(cr, 1.04, 1.06);
        cairo_translate(cr, -kCentreX, -600);
    }
    outlinePath(cr);
    cairo_restore(cr);
    bothEyes(cr, 8);
    ellipsePath(cr, kMouth.x, kMouth.y, 62, 32);
}

template <typename Paint>
void faceMask(Canvas& c, bool spread, Paint paint) {
    c.sceneSpace(kMaskCentre.x, kMaskCentre.y);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 800, 775);
    cairo_clip(cr);
    maskArea(cr, spread);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    paint(cr);
    cairo_restore(cr);
}

// Positions and sizes are fractions of the canvas, while corner radii and line widths are fixed.
// Parts are painted from back to front: body, label band, cream, highlight, then the lid over
// them.
void jar(Canvas& c, const Rgb& cream, const Rgb& lid) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, w * 0.14, h * 0.06, w * 0.72, h * 0.58, 18);
    fillStroke(cr, pal::white, pal::ink, 3);
    roundRectPath(cr, w * 0.14, h * 0.22, w * 0.72, h * 0.22, 4);
    // At half opacity the band is a tint of the lid colour over the white body, so it follows
    // whatever lid the caller picks.
    fillOnly(cr, lid.withAlpha(0.5));
    ellipsePath(cr, w / 2, h * 0.66, w * 0.34, h * 0.12);
    fillStroke(cr, cream, pal::ink, 3);
    ellipsePath(cr, w / 2 + 6, h * 0.74, w * 0.12, h * 0.08);
    fillStroke(cr, cream.lighter(0.3), pal::ink, 2);
    roundRectPath(cr, w * 0.5, h * 0.7, w * 0.42, h * 0.2, 10);  // open lid leaning on the jar
    fillStroke(cr, lid, pal::ink, 3);
}

// Draws two mirrored arms, one on either side of the line from tip to end. `gap` is the distance
// from that line to an arm's outer edge at the tip; the inner edge is 3 closer. A gap of 7 leaves
// an opening of 8 between the arms, a gap of 3 makes them meet, and a smaller one would cross
// them.
void tweezers(cairo_t* cr, const Pt& tip, const Pt& end, double gap) {
    const double dx = end.x - tip.x, dy = end.y - tip.y, len = std::hypot(dx, dy);
    // Unit normal of the axis. For tip (55,12) and end (55,138) the length is 126 and the normal
    // is (-1,0), so the arms are offset sideways. Tip and end must differ, or this divides by
    // zero.
    const double nx = -dy / len, ny = dx / len;
    for (double s : {-1.0, 1.0}) {
        polygonPath(cr, {{tip.x + nx * s * gap, tip.y + ny * s * gap},
                         {end.x + nx * s * 12, end.y + ny * s * 12},
                         {end.x + nx * s * 3, end.y + ny * s * 3},
                         {tip.x + nx * s * (gap - 3), tip.y + ny * s * (gap - 3)}});
        fillStroke(cr, pal::grey.lighter(0.3), pal::ink, 2.5);
    }
    // The dot stays on the exact tip whatever the gap, so it marks the working point in both the
    // open and the closed image.
    circlePath(cr, tip.x, tip.y, 3.5);
    fillOnly(cr, pal::ink);
}

// Everything is laid out from the centre of the face along two unit vectors: u runs along the face
// and n points out of its back. At angle 0 the face is level and the body rises straight above it.
// `scale` changes the sizes but not the 3 wide outlines of the body and face.
void showerHead(cairo_t* cr, const Pt& face, double angle, double scale, bool holes) {
    // The face of the head is an ellipse tilted by `angle`; the body goes off at a right angle.
    const double ux = std::cos(angle), uy = std::sin(angle), nx = -uy, ny = ux;
    const Pt back{face.x + nx * 34 * scale, face.y + ny * 34 * scale};
    // handle
    cairo_move_to(cr, back.x, back.y);
    cairo_line_to(cr, back.x + (nx + ux * 0.6) * 86 * scale, back.y + (ny + uy * 0.6) * 86 * scale);
    strokeOnly(cr, pal::ink, 22 * scale);
    cairo_move_to(cr, back.x, back.y);
    cairo_line_to(cr, back.x + (nx + ux * 0.6) * 86 * scale, back.y + (ny + uy * 0.6) * 86 * scale);
    strokeOnly(cr, pal::sky.lighter(0.3), 16 * scale);
    // The body narrows from 52 at the face to 24 at the back, times `scale`, and is painted after
    // the handle to cover the place where it starts.
    polygonPath(cr, {{face.x + ux * 26 * scale, face.y + uy * 26 * scale},
                     {back.x + ux * 12 * scale, back.y + uy * 12 * scale},
                     {back.x - ux * 12 * scale, back.y - uy * 12 * scale},
                     {face.x - ux * 26 * scale, face.y - uy * 26 * scale}});
    fillStroke(cr, pal::sky.lighter(0.2), pal::ink, 3);
    cairo_save(cr);
    cairo_translate(cr, face.x, face.y);
    cairo_rotate(cr, angle);
    ellipsePath(cr, 0, 0, 26 * scale, 11 * scale);
    // Cairo keeps the path outside the saved state, so the ellipse stays tilted after the restore
    // while the fill and outline are done in the normal axes.
    cairo_restore(cr);
    fillStroke(cr, pal::grey.lighter(0.5), pal::ink, 3);
    (void)holes;
}

// Both states use the same tip and end, so swapping the open image for the closed one moves the
// arms but not the point being plucked.
void plucker(Canvas& c, double gap) {
    c.localSpace();
    tweezers(c.cr(), {25, 120}, {190, 30}, gap);
}

void drawSpaBackground(Canvas& c, int) {
    scenery::begin(c);
    cairo_t* cr = c.cr();
    scenery::wall(cr, pal::mint.lighter(0.5), pal::mint.lighter(0.2));
    // Twelve columns and twenty rows of 64 pixel cells. Each square is inset by 2, which leaves
    // joints of 4 between neighbours.
    for (int y = -128; y < 1152; y += 64)
        for (int x = 0; x < 768; x += 64) {
            cairo_rectangle(cr, x + 2, y + 2, 60, 60);
            strokeOnly(cr, pal::white.withAlpha(0.5), 2);
        }
    for (double x : {70.0, 700.0}) {  // candles
        roundRectPath(cr, x - 22, 820, 44, 70, 8);
        fillStroke(cr, pal::cream, pal::ink, 3);
        // With y growing upward the flame, from 892 to 920, stands just above the candle, which
        // ends at 890.
        ellipsePath(cr, x, 906, 8, 14);
        fillOnly(cr, pal::gold);
        circlePath(cr, x, 900, 40);
        // The glow goes over candle and flame, and fades to the same gold at zero opacity so that
        // the circle shows no rim.
        fillRadial(cr, x, 900, 40, pal::gold.withAlpha(0.4), pal::gold.withAlpha(0));
    }
    for (int i = 0; i < 5; ++i) {  // a plant
        ellipsePath(cr, 700 + (i - 2) * 16, 400 + i % 2 * 30, 14, 60);
        fillStroke(cr, pal::leaf, pal::leaf.darker(0.6), 2);
    }
    // The pot comes after the leaves to hide their lower ends: it reaches up to 380, while the
    // leaves start at 340 or 370.
    roundRectPath(cr, 660, 300, 80, 80, 12);
    fillStroke(cr, pal::wood, pal::ink, 3);
}

void drawSpaDust(Canvas& c, int) {
    faceMask(c, false, [](cairo_t* cr) {
        const Pt spots[] = {{300, 700}, {450, 690}, {380, 620}, {260, 500}, {520, 480},
                            {390, 520}, {330, 400}, {460, 380}, {240, 600}, {540, 600}};
        for (const Pt& p : spots) {
            circlePath(cr, p.x, p.y, 70);
            fillRadial(cr, p.x, p.y, 70, rgb(140, 120, 100, 0.55), rgb(140, 120, 100, 0));
        }
    });
}

void drawSpaDots(Canvas& c, int) {
    faceMask(c, false, [](cairo_t* cr) {
        for (int i = 0; i < 90; ++i) {
            const double x = 230 + std::fmod(i * 73.7, 320), y = 380 + std::fmod(i * 151.3, 360);
            circlePath(cr, x, y, 2.2 + (i % 3) * 0.6);
            fillOnly(cr, rgb(90, 60, 50, 0.8));
        }
    });
}

void drawSpaMaskCharcoal(Canvas& c, int) {
    faceMask(c, true, [](cairo_t* cr) {
        cairo_paint(cr);
        setColor(cr, rgb(52, 50, 58));
        cairo_paint(cr);
        for (int i = 0; i < 70; ++i) {
            circlePath(cr, 200 + std::fmod(i * 57.1, 390), 330 + std::fmod(i * 97.3, 440), 4);
            fillOnly(cr, rgb(90, 88, 100, 0.7));
        }
    });
}

void drawSpaMaskPink(Canvas& c, int) {
    faceMask(c, true, [](cairo_t* cr) {
        setColor(cr, rgb(244, 170, 196));
        cairo_paint(cr);
        for (int i = 0; i < 40; ++i) {
            circlePath(cr, 200 + std::fmod(i * 61.3, 390), 330 + std::fmod(i * 89.1, 440), 6);
            fillOnly(cr, rgb(255, 210, 226, 0.8));
        }
    });
}

void drawSpaMaskFoam(Canvas& c, int) {
    faceMask(c, true, [](cairo_t* cr) {
        setColor(cr, rgb(250, 250, 255, 0.92));
        cairo_paint(cr);
        for (int i = 0; i < 60; ++i) {
            circlePath(cr, 200 + std::fmod(i * 47.9, 390), 330 + std::fmod(i * 83.7, 440), 6 + (i % 4) * 3);
            fillStroke(cr, pal::white, pal::sky, 1.5);
        }
    });
}

void drawSpaDarkcircle(Canvas& c, int) {
    c.sceneSpace(493, 553);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 438, 566);
    // The two curves share their end points and differ in depth: the lower one sags to 537.5 in
    // the middle, the upper one only to 551, which leaves a crescent 13.5 thick there.
    cairo_curve_to(cr, 460, 528, 530, 528, 548, 566);
    cairo_curve_to(cr, 520, 546, 466, 546, 438, 566);
    cairo_close_path(cr);
    fillOnly(cr, rgb(120, 90, 130, 0.6));
}

void drawSpaStrayhair(Canvas& c, int) {
    c.localSpace();
    smoothOpenPath(c.cr(), {{4, 2}, {6, 13}, {3, 24}});
    strokeOnly(c.cr(), rgb(80, 50, 40), 2.5);
}

void drawSpaPimple(Canvas& c, int) {
    c.localSpace();
    circlePath(c.cr(), 13, 13, 12);
    // The rim is partly transparent so the spot blends into whatever skin lies beneath it.
    fillRadial(c.cr(), 13, 13, 12, rgb(230, 80, 80), rgb(240, 150, 140, 0.6));
    circlePath(c.cr(), 11, 15, 4);
    fillOnly(c.cr(), rgb(255, 240, 220));
}

void drawSpaEyepad(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 6, 50);
    cairo_curve_to(cr, 30, 0, 100, 0, 124, 50);
    cairo_curve_to(cr, 96, 30, 34, 30, 6, 50);
    cairo_close_path(cr);
    fillPreserveStroke(cr, pal::gold.lighter(0.3), pal::gold.darker(0.7), 3);
    // Drops any path left from the crescent, so that it cannot become part of the twinkles.
    cairo_new_path(cr);
    twinkle(cr, 50, 22, 6, pal::white);
    twinkle(cr, 80, 20, 4, pal::white);
}

void drawSpaGlow(Canvas& c, int) {
    c.sceneSpace(386, 437);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Only the outline is clipped here, without maskArea's holes, so the glow also passes over the
    // eyes and mouth.
    outlinePath(cr);
    cairo_clip(cr);
    for (const Pt& p : {kLeftCheek, kRightCheek, Pt{388, 560}, Pt{388, 400}}) {
        circlePath(cr, p.x, p.y, 130);
        fillRadial(cr, p.x, p.y, 130, rgb(255, 230, 140, 0.55), rgb(255, 230, 140, 0));
    }
    for (int i = 0; i < 14; ++i)
        twinkle(cr, 220 + std::fmod(i * 83.3, 340), 300 + std::fmod(i * 131.7, 300), 8 + i % 3 * 3,
                pal::white);
    cairo_restore(cr);
}

void drawSpaCucumber(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // Half the width serves as the centre in both directions, so the canvas has to be square.
    const double m = c.width() / 2.0;
    const Rgb rind[] = {rgb(70, 150, 70), rgb(246, 210, 40), rgb(130, 100, 60)};
    const Rgb flesh[] = {rgb(200, 240, 170), rgb(255, 246, 160), rgb(140, 200, 80)};
    // Maps variants 1, 2, 3 to indices 0, 1, 2 and wraps after that: 4 gives 0 again, and 0 gives
    // 2. Below -2 the remainder turns negative and would index before the arrays.
    const int k = (n - 1 + 3) % 3;
    circlePath(cr, m, m, m - 4);
    fillStroke(cr, rind[k], pal::ink, 3);
    circlePath(cr, m, m, m - 14);
    fillOnly(cr, flesh[k]);
    if (k == 1)
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr, m, m);
            // The spokes end 2 short of the flesh's edge, which keeps them off the rind.
            cairo_line_to(cr, m + (m - 16) * std::cos(i * M_PI / 4), m + (m - 16) * std::sin(i * M_PI / 4));
            strokeOnly(cr, pal::white.withAlpha(0.8), 3);
        }
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5;
        // The ring radius of 34 is fixed and does not follow the canvas size, so a much smaller
        // image would push the seeds onto the rind.
        ellipsePath(cr, m + 34 * std::cos(a), m + 34 * std::sin(a), 4, 7);
        fillOnly(cr, k == 2 ? pal::ink : flesh[k].darker(0.75));
    }
    // Painted last among the parts to cover the point where the yellow slice's spokes meet.
    circlePath(cr, m, m, 14);
    fillOnly(cr, flesh[k].lighter(0.4));
}

void drawSpaPlate(Canvas& c, int) {
    c.localSpace();
    ellipsePath(c.cr(), 130, 52, 124, 46);
    fillStroke(c.cr(), pal::white, pal::grey.darker(), 3);
    ellipsePath(c.cr(), 130, 56, 92, 30);
    strokeOnly(c.cr(), pal::sky, 3);
}

void drawSpaToolFacewash(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    polygonPath(cr, {{25, 40}, {85, 40}, {96, 140}, {14, 140}});
    fillStroke(cr, pal::sky.lighter(0.3), pal::ink, 3);
    // The cap overlaps the bottom of the tube by 2 and is painted over it, which hides the seam.
    roundRectPath(cr, 34, 8, 42, 34, 8);
    fillStroke(cr, pal::blue, pal::ink, 3);
    for (int i = 0; i < 4; ++i) {
        circlePath(cr, 40 + i * 10, 100 + (i % 2) * 12, 6);
        fillStroke(cr, pal::white, pal::sky, 1.5);
    }
}

void drawSpaToolShower(Canvas& c, int) {
    c.localSpace();
    showerHead(c.cr(), {38, 46}, -0.6, 0.85, false);
}

void drawSpaToolTowel(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    for (int k = 0; k < 2; ++k) {
        // The second fold is 16 narrower, centred on the first and overlaps it by 4, so the two
        // read as one stack.
        roundRectPath(cr, 10 + k * 8, 10 + k * 40, 130 - k * 16, 44, 16);
        fillStroke(cr, k ? pal::pink : pal::pink.darker(0.92), pal::ink, 3);
        cairo_move_to(cr, 20 + k * 8, 22 + k * 40);
        cairo_line_to(cr, 130 - k * 8, 22 + k * 40);
        strokeOnly(cr, pal::white.withAlpha(0.7), 3);
    }
}

void drawSpaToolPimple(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 108, 108);
    strokeOnly(cr, pal::ink, 14);
    cairo_move_to(cr, 24, 24);
    cairo_line_to(cr, 108, 108);
    strokeOnly(cr, pal::grey.lighter(0.4), 9);
    // The ring's centre lies about 11.3 from the end of the shaft, nearly its radius of 11, so the
    // shaft meets the rim and leaves the loop open.
    circlePath(cr, 116, 116, 11);
    strokeOnly(cr, pal::ink, 5);
}

void drawSpaToolPlucker(Canvas& c, int) {
    c.localSpace();
    tweezers(c.cr(), {55, 12}, {55, 138}, 5);
}

void drawSpaToolPadbox(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // A satin tray: it holds the eye pads on one page and the glow puff on another.
    roundRectPath(cr, 10, 8, 150, 70, 16);
    fillStroke(cr, pal::lavender, pal::ink, 3);
    roundRectPath(cr, 24, 18, 122, 50, 12);
    fillStroke(cr, pal::lavender.lighter(0.5), pal::violet.darker(), 2);
    for (double x : {52.0, 85.0, 118.0}) twinkle(cr, x, 43, 7, pal::white);
}

void drawSpaToolSteamer(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    roundRectPath(cr, 30, 8, 100, 30, 10);
    fillStroke(cr, pal::grey.lighter(0.4), pal::ink, 3);
    ellipsePath(cr, 80, 80, 52, 48);
    fillStroke(cr, pal::white, pal::ink, 3);
    polygonPath(cr, {{70, 120}, {90, 120}, {86, 150}, {74, 150}});
    fillStroke(cr, pal::sky, pal::ink, 3);
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, 60 + i * 20, 70, 6);
        fillOnly(cr, i == 1 ? pal::rose : pal::mint);
    }
}

void drawSpaToolGlow(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    circlePath(cr, 70, 62, 48);
    // The gradient's centre is up and to the left of the disc's centre, which makes the puff look
    // round and lit from one side.
    fillRadial(cr, 64, 74, 50, pal::gold.lighter(0.6), pal::gold);
    circlePath(cr, 70, 62, 48);
    strokeOnly(cr, pal::gold.darker(0.6), 3);
    roundRectPath(cr, 54, 104, 32, 26, 8);
    fillStroke(cr, pal::pink, pal::ink, 3);
    for (const Pt& p : {Pt{30, 118}, Pt{116, 112}, Pt{118, 28}, Pt{24, 30}})
        twinkle(cr, p.x, p.y, 12, pal::gold.darker(0.9));
}

void drawSpaUseHand(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        // The lengths come out as 47, 57, 57 and 47, so the middle fingers are longest. Their
        // roots start at 90, inside the palm, which is painted later and covers them.
        roundRectPath(cr, 40 + i * 20, 90, 18, 62 - std::abs(i - 1.5) * 10, 9);
        fillStroke(cr, pal::skin, rgb(214, 150, 130), 3);
    }
    cairo_save(cr);
    cairo_translate(cr, 30, 76);
    cairo_rotate(cr, 0.7);
    // The thumb is built around its own origin and then turned; its path outlives the restore
    // below, as in showerHead.
    roundRectPath(cr, -9, -10, 18, 52, 9);
    cairo_restore(cr);
    fillStroke(cr, pal::skin, rgb(214, 150, 130), 3);
    ellipsePath(cr, 75, 80, 44, 46);
    fillStroke(cr, pal::skin, rgb(214, 150, 130), 3);
    smoothClosedPath(cr, {{60, 86}, {76, 98}, {92, 86}, {88, 72}, {64, 72}});
    fillStroke(cr, pal::white, pal::grey, 2);
}

void drawSpaUseShower(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // Its face is where the game sprays from: an ellipse around (25,89) tilted to the lower left.
    showerHead(cr, {25, 89}, -0.59, 1.0, true);
    // Fixed image coordinates, not derived from the centre, angle and scale passed to showerHead.
    // Changing any of those means moving these points as well, or the holes slide off the face.
    const Pt nozzles[] = {{9, 94},  {8, 100}, {13, 102}, {20, 101}, {27, 98}, {34, 93},
                          {40, 86}, {41, 80}, {37, 77},  {28, 76},  {21, 80}, {18, 84},
                          {11, 90}, {16, 92}, {25, 88},  {28, 83},  {20, 86}};
    for (const Pt& p : nozzles) {
        circlePath(cr, p.x, p.y, 2);
        fillOnly(cr, pal::blue.darker(0.7));
    }
}

void drawSpaUseTowel(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    smoothClosedPath(cr, {{20, 60}, {50, 112}, {100, 118}, {146, 84}, {140, 30}, {90, 12}, {36, 20}});
    fillStroke(cr, pal::pink, pal::ink, 3);
    for (int i = 0; i < 3; ++i) {
        smoothOpenPath(cr,
                       {{40.0 + i * 10, 40.0 + i * 22}, {80, 54.0 + i * 18}, {124.0 - i * 6, 44.0 + i * 20}});
        strokeOnly(cr, pal::rose, 3);
    }
}

void drawSpaUsePimple(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // Handle from the upper left down to the loop whose centre (175,94) is the tip.
    cairo_move_to(cr, 26, 176);
    cairo_line_to(cr, 162, 104);
    strokeOnly(cr, pal::ink, 16);
    cairo_move_to(cr, 26, 176);
    cairo_line_to(cr, 162, 104);
    strokeOnly(cr, pal::grey.lighter(0.4), 11);
    // The grip is painted after both shaft strokes so that it covers the shaft's upper end.
    roundRectPath(cr, 14, 150, 60, 40, 14);
    fillStroke(cr, pal::rose, pal::ink, 3);
    circlePath(cr, 175, 94, 12);
    fillStroke(cr, pal::grey.lighter(0.6), pal::ink, 4);
    circlePath(cr, 175, 94, 4);
    fillOnly(cr, pal::ink);
}

void drawSpaUseSteamer(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    ellipsePath(cr, 110, 60, 60, 48);
    fillStroke(cr, pal::white, pal::ink, 3);
    roundRectPath(cr, 62, 8, 96, 24, 10);
    fillStroke(cr, pal::grey.lighter(0.4), pal::ink, 3);
    // the nozzle runs to the image centre, where the steam comes out
    polygonPath(cr, {{70, 84}, {84, 96}, {96, 86}, {84, 72}});
    fillStroke(cr, pal::sky, pal::ink, 3);
    circlePath(cr, 90, 90, 7);
    fillStroke(cr, pal::sky.darker(0.8), pal::ink, 2);
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, 92 + i * 18, 50, 6);
        fillOnly(cr, i == 1 ? pal::rose : pal::mint);
    }
}

}  // namespace

// Binds each recipe name to its painter. All painters take a variant number to fit one signature,
// but only the cucumber reads it. The lambdas supply fixed arguments to the shared helpers.
void registerSpa(Registry& r) {
    r.add("spa.background", drawSpaBackground);
    r.add("spa.dust", drawSpaDust);
    r.add("spa.dots", drawSpaDots);
    r.add("spa.mask.charcoal", drawSpaMaskCharcoal);
    r.add("spa.mask.pink", drawSpaMaskPink);
    r.add("spa.mask.foam", drawSpaMaskFoam);
    r.add("spa.darkcircle", drawSpaDarkcircle);
    r.add("spa.strayhair", drawSpaStrayhair);
    r.add("spa.pimple", drawSpaPimple);
    r.add("spa.eyepad", drawSpaEyepad);
    r.add("spa.glow", drawSpaGlow);
    r.add("spa.cucumber", drawSpaCucumber);
    r.add("spa.plate", drawSpaPlate);
    // The cream colours of the two jars repeat the base colours in drawSpaMaskCharcoal and
    // drawSpaMaskPink. Change them together, or the jar will no longer match the mask on the face.
    r.add("spa.tool.charcoal", [](Canvas& c, int) { jar(c, rgb(52, 50, 58), pal::ink.lighter(0.3)); });
    r.add("spa.tool.pinkmask", [](Canvas& c, int) { jar(c, rgb(244, 170, 196), pal::rose); });
    r.add("spa.tool.facewash", drawSpaToolFacewash);
    r.add("spa.tool.shower", drawSpaToolShower);
    r.add("spa.tool.towel", drawSpaToolTowel);
    r.add("spa.tool.pimple", drawSpaToolPimple);
    r.add("spa.tool.plucker", drawSpaToolPlucker);
    r.add("spa.tool.padbox", drawSpaToolPadbox);
    r.add("spa.tool.steamer", drawSpaToolSteamer);
    r.add("spa.tool.glow", drawSpaToolGlow);
    r.add("spa.use.hand", drawSpaUseHand);
    r.add("spa.use.shower", drawSpaUseShower);
    r.add("spa.use.towel", drawSpaUseTowel);
    r.add("spa.use.pimple", drawSpaUsePimple);
    r.add("spa.use.plucker.open", [](Canvas& c, int) { plucker(c, 7); });
    r.add("spa.use.plucker.closed", [](Canvas& c, int) { plucker(c, 3); });
    r.add("spa.use.steamer", drawSpaUseSteamer);
}

}  // namespace assetgen
