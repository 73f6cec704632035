// The restaurant: room, booth, table, the boy at the table and from behind, night lights, dishes,
// the menu card and the speech bubble.
#include <cmath>

#include "people.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

namespace {

// top is the shoulder line and h reaches downward. The shirt front and the rose patch go over the
// jacket, so the order matters. The patch has a fixed depth of 14 units, which suits the widths of
// 170 and 180 used below but would not scale with a much larger figure.
void suit(cairo_t* cr, double x, double top, double w, double h) {
    people::torso(cr, x, top, w, h, pal::navy);
    polygonPath(cr, {{x - w * 0.12, top}, {x + w * 0.12, top}, {x, top - h * 0.45}});
    fillStroke(cr, pal::white, pal::ink, 2);
    polygonPath(cr, {{x - w * 0.08, top - 4}, {x + w * 0.08, top - 4}, {x, top - 18}});
    fillOnly(cr, pal::rose);
}

void dish(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    ellipsePath(cr, 62, 40, 58, 30);
    fillStroke(cr, pal::white, pal::grey.darker(), 3);
    ellipsePath(cr, 62, 42, 42, 20);
    strokeOnly(cr, pal::sky.lighter(0.2), 2);
    // Dishes count from 1 and repeat after eight, so 1 and 9 are both pizza. A value of 0 gives
    // -1, which matches no case and leaves the plate empty.
    switch ((n - 1) % 8) {
        case 0:  // pizza
            polygonPath(cr, {{30, 40}, {94, 40}, {62, 92}});
            fillStroke(cr, pal::gold, pal::orange.darker(), 3);
            for (const Pt& p : {Pt{55, 52}, Pt{70, 50}, Pt{62, 70}}) {
                circlePath(cr, p.x, p.y, 6);
                fillOnly(cr, pal::rose);
            }
            break;
        case 1:  // pasta
            ellipsePath(cr, 62, 52, 36, 20);
            fillStroke(cr, rgb(250, 220, 120), pal::orange.darker(), 3);
            // The arcs have radius 10 but stand only 8 apart, so they overlap like strands.
            for (int i = 0; i < 4; ++i) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 50 + i * 8, 52, 10, 0, M_PI);
                strokeOnly(cr, pal::orange, 2);
            }
            circlePath(cr, 62, 60, 9);
            fillOnly(cr, pal::rose);
            break;
        case 2:  // burger
            // The layers stack downward: the upper bun ends at y 60, the filling spans 46 to 58
            // and the lower bun 36 to 46. Move them together or gaps appear.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 62, 60, 30, 0, M_PI);
            cairo_close_path(cr);
            fillStroke(cr, pal::gold.darker(0.95), pal::ink, 3);
            roundRectPath(cr, 30, 46, 64, 12, 5);
            fillStroke(cr, pal::brown, pal::ink, 2);
            roundRectPath(cr, 32, 36, 60, 10, 5);
            fillStroke(cr, pal::gold.darker(0.95), pal::ink, 2);
            break;
        case 3:  // salad
            for (int i = 0; i < 7; ++i) {
                // Four leaves fill the lower row and three the upper: i = 5 lands at x 54, y 60.
                // Every third leaf, starting with the first, is mint.
                circlePath(cr, 40 + (i % 4) * 14, 46 + (i / 4) * 14, 11);
                fillStroke(cr, i % 3 ? pal::leaf : pal::mint, pal::leaf.darker(0.6), 2);
            }
            circlePath(cr, 70, 58, 7);
            fillOnly(cr, pal::rose);
            break;
        case 4:  // sushi
            for (int i = 0; i < 3; ++i) {
                roundRectPath(cr, 28 + i * 24, 38, 20, 26, 6);
                fillStroke(cr, pal::white, pal::ink, 2);
                // The topping starts inside the rice and ends 2 units above it, at 66 against 64,
                // so it looks laid over the piece.
                roundRectPath(cr, 28 + i * 24, 54, 20, 12, 5);
                fillOnly(cr, pal::orange);
            }
            break;
        case 5:  // cake
            polygonPath(cr, {{36, 36}, {88, 36}, {88, 66}, {36, 76}});
            fillStroke(cr, pal::pink, pal::ink, 3);
            // The cake's top slopes from 76 down to 66 and is near 72 at x 58, just where a radius
            // of 8 puts the bottom of the cherry.
            circlePath(cr, 58, 80, 8);
            fillStroke(cr, rgb(226, 40, 60), pal::ink, 2);
            break;
        case 6:  // ice cream
            polygonPath(cr, {{48, 60}, {76, 60}, {62, 30}});
            fillStroke(cr, pal::wood.lighter(0.3), pal::ink, 2.5);
            // The scoops come after the cone and reach below its rim at y 60, so they hide the
            // straight edge.
            circlePath(cr, 54, 68, 14);
            fillStroke(cr, pal::pink, pal::ink, 2.5);
            circlePath(cr, 70, 70, 14);
            fillStroke(cr, pal::mint, pal::ink, 2.5);
            break;
        case 7:  // soup
            ellipsePath(cr, 62, 48, 38, 18);
            fillStroke(cr, pal::orange, pal::ink, 3);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 50 + i * 12, 64);
                // The control points lie 6 units left and then 6 right of the start, which bends
                // each wisp of steam into an S.
                cairo_curve_to(cr, 44 + i * 12, 74, 56 + i * 12, 82, 50 + i * 12, 94);
                strokeOnly(cr, pal::grey.withAlpha(0.7), 3);
            }
            break;
    }
}

// Draws the body above a strip 40 units high that is kept for the tail. tx is where the tail
// joins, and dir mirrors its offsets so that it leans right or left. The straight part of the
// lower edge runs from x 54 to w - 54, so tx needs to stay well inside that range.
void bubble(cairo_t* cr, double w, double h, double tx, bool tailRight) {
    const double bottom = 40, dir = tailRight ? 1 : -1;
    const Rgb rim = pal::pink.darker(0.9);
    // The outlined tail goes first, and its base at y 60 reaches into the body, which then covers
    // it.
    polygonPath(cr, {{tx - 22 * dir, bottom + 20}, {tx + 30 * dir, 4}, {tx + 24 * dir, bottom + 20}});
    fillStroke(cr, pal::white, rim, 5);
    roundRectPath(cr, 6, bottom, w - 12, h - bottom - 6, 48);
    fillStroke(cr, pal::white, rim, 5);
    // A slightly smaller tail without an outline wipes out the rim where tail and body meet, so
    // the two read as one shape. It must come last and stay inside the first tail, or it would eat
    // into the tail's own outline.
    polygonPath(cr, {{tx - 17 * dir, bottom + 22}, {tx + 26 * dir, 10}, {tx + 19 * dir, bottom + 22}});
    fillOnly(cr, pal::white);
}

}  // namespace

// Shared with the chat level.
void drawSpeechBubble(Canvas& c, double tailX, bool tailRight) {
    // The bubble is sized from the canvas, so another picture size stretches the body but leaves
    // the tail strip and the corner radius as they are.
    c.localSpace();
    bubble(c.cr(), c.width(), c.height(), tailX, tailRight);
}

namespace {

void backBoy(Canvas& c, bool kneeling) {
    c.localSpace();
    cairo_t* cr = c.cr();
    if (!kneeling) {
        // The legs reach y 190 and the jacket's hem is at 360 - 190 = 170, so the jacket, drawn
        // next, hides their tops.
        for (double s : {-1.0, 1.0}) {
            roundRectPath(cr, 130 + s * 30 - 20, 10, 40, 180, 16);
            fillStroke(cr, pal::navy.darker(0.8), pal::ink, 3);
        }
        suit(cr, 130, 360, 170, 190);
        // The head's lower edge is at 404 - 58 = 346, which is 14 below the shoulder line, so no
        // gap shows at the neck.
        people::boyHead(cr, 130, 404, 58, true);
    } else {
        roundRectPath(cr, 60, 10, 150, 80, 30);
        fillStroke(cr, pal::navy.darker(0.8), pal::ink, 3);
        // Jacket and head are the standing ones moved down by 80, from 360 to 280 and from 404 to
        // 324, and the hem at y 90 meets the top of the folded legs. Shift both by the same amount
        // if the pose changes.
        suit(cr, 130, 280, 170, 190);
        people::boyHead(cr, 130, 324, 58, true);
        // The raised arm is a single thick line over the jacket. Its end, the box, the ring and
        // the sparkle all lie near x 230, so they have to move together.
        cairo_move_to(cr, 200, 250);
        cairo_line_to(cr, 226, 330);
        strokeOnly(cr, pal::navy, 24);
        roundRectPath(cr, 206, 334, 44, 34, 8);  // the ring box held up
        fillStroke(cr, pal::rose, pal::ink, 3);
        circlePath(cr, 228, 382, 12);
        strokeOnly(cr, pal::gold, 5);
        twinkle(cr, 234, 402, 12, pal::white);
    }
}

void drawRvBackground(Canvas& c, int) {
    scenery::beginRoom(c);
    cairo_t* cr = c.cr();
    // The wall is a square of 1300 centred on (384, 512), as -266 + 650 = 384 and -138 + 650 =
    // 512. Keep that centre when resizing it, because the placement described at the registration
    // relies on it.
    cairo_rectangle(cr, -266, -138, 1300, 1300);
    fillLinear(cr, 0, 1152, 0, -128, pal::berry.darker(0.75), pal::berry.darker(0.5));
    // Both lamps are 514 from the centre line at x 384. The glow fades to zero at its own radius,
    // so the circle has no visible edge.
    for (double x : {-130.0, 898.0}) {
        circlePath(cr, x, 760, 90);
        fillRadial(cr, x, 760, 90, pal::gold.withAlpha(0.45), pal::gold.withAlpha(0));
        roundRectPath(cr, x - 8, 640, 16, 110, 6);
        fillStroke(cr, pal::gold.darker(0.8), pal::ink, 2);
        ellipsePath(cr, x, 772, 34, 26);
        fillStroke(cr, pal::cream, pal::gold.darker(0.8), 3);
    }
    roundRectPath(cr, 110, 420, 548, 680, 260);
    fillStroke(cr, pal::night, pal::gold, 10);
    for (int i = 0; i < 14; ++i) {  // city lights
        // fmod gives uneven heights that are the same on every run: 60, 113, 166, then 99 for i =
        // 3. The last building ends at x 636, inside the window's right side at 658.
        cairo_rectangle(cr, 140 + i * 36, 440, 28, 60 + std::fmod(i * 53.0, 120));
        fillOnly(cr, pal::navy.lighter(0.1));
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, 146 + i * 36, 460 + k * 30, 6, 8);
            fillOnly(cr, pal::gold);
        }
    }
    // The stars are scattered by fixed steps in place of random numbers, so the picture is
    // repeatable. They start at y 700, and the buildings stay below 620, so the two never overlap.
    for (int i = 0; i < 20; ++i)
        twinkle(cr, 150 + std::fmod(i * 71.3, 470), 700 + std::fmod(i * 37.9, 320), 4, pal::white);
    // The floor covers the bottom of the wall up to y 180, so it has to follow the wall fill.
    cairo_rectangle(cr, -266, -140, 1300, 320);
    fillLinear(cr, 0, 180, 0, -140, pal::wood.darker(0.8), pal::wood.darker(0.5));
}

void drawRvChair(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    roundRectPath(cr, 10, 90, 700, 280, 120);
    fillStroke(cr, pal::rose.darker(0.8), pal::ink, 4);
    // Five seams split the backrest of 700 units into six nearly equal panels, about 117 wide
    // each.
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, 10 + i * 117, 110);
        cairo_line_to(cr, 10 + i * 117, 350);
        strokeOnly(cr, pal::rose.darker(0.6), 4);
    }
    // The seat goes last and overlaps the backrest by 20 units, from y 90 to 110, which hides its
    // lower edge.
    roundRectPath(cr, 0, 10, 720, 100, 40);
    fillStroke(cr, pal::rose.darker(0.7), pal::ink, 4);
}

void drawRvTable(Canvas& c, int) {
    c.sceneSpace(390, 69);
    cairo_t* cr = c.cr();
    // cloth falling to the floor, top surface at about y 230..330 where the plates stand
    polygonPath(cr, {{60, 280}, {720, 280}, {740, -180}, {40, -180}});
    fillLinear(cr, 0, 280, 0, -180, pal::white, pal::cream.darker(0.92));
    // The fill and the outline each lay their own copy of this shape, so the two lists of corners
    // have to stay the same.
    polygonPath(cr, {{60, 280}, {720, 280}, {740, -180}, {40, -180}});
    strokeOnly(cr, pal::ink, 4);
    // The oval spans y 232 to 328 and hides the straight upper edge of the cloth. Plates are meant
    // to stand in this range, so moving it means moving them too.
    ellipsePath(cr, 390, 280, 340, 48);
    fillStroke(cr, pal::white, pal::ink, 4);
    for (int i = 0; i < 9; ++i) {
        // The folds are 80 apart at the top and 82 at the bottom, so they spread slightly with the
        // flare of the cloth.
        cairo_move_to(cr, 80 + i * 80, 240);
        cairo_line_to(cr, 70 + i * 82, -170);
        strokeOnly(cr, pal::cream.darker(0.85), 3);
    }
    roundRectPath(cr, 380, 300, 20, 24, 5);  // candle
    fillStroke(cr, pal::cream, pal::ink, 2);
    ellipsePath(cr, 390, 330, 5, 9);
    fillOnly(cr, pal::gold);
}

void drawRvBoyTable(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    suit(cr, 150, 300, 180, 300);
    // The neck overlaps the collar by 6 units, and the head, whose chin is at 362 - 54 = 308,
    // covers its upper part. Suit, neck, head is therefore the needed order.
    cairo_rectangle(cr, 138, 294, 24, 24);
    fillStroke(cr, pal::skin, people::kSkinLine, 2.5);
    people::boyHead(cr, 150, 362, 54);
}

void drawRvNightlight(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const Rgb schemes[5][3] = {{pal::gold, pal::gold, pal::gold},
                               {pal::rose, pal::pink, pal::white},
                               {pal::sky, pal::violet, pal::mint},
                               {pal::orange, pal::rose, pal::gold},
                               {pal::lavender, pal::sky, pal::pink}};
    // Schemes count from 1 and repeat after five, so 6 is all gold again. n must be at least 1,
    // because the result is used as an array index.
    const auto& sc = schemes[(n - 1) % 5];
    for (int row = 0; row < 2; ++row) {
        const double y0 = 220 - row * 90;
        cairo_move_to(cr, 0, y0);
        // With both control points 120 below the ends, the wire sags by 360 t (1 - t), which is 90
        // in the middle.
        cairo_curve_to(cr, 170, y0 - 120, 350, y0 - 120, 520, y0);
        strokeOnly(cr, pal::ink, 3);
        for (int i = 0; i < 9; ++i) {
            const double t = (i + 0.5) / 9, x = 520 * t;
            // This is the same sag as the wire's curve, 4 * 90 = 360, less 10 to hang the bulb
            // from it. For i = 4 in the first row t is 0.5, giving x 260 and y 120. Change the
            // curve and this formula together, or the bulbs drift off the wire.
            const double y = y0 - 4 * 90 * t * (1 - t) * 1.0 - 10;
            // Adding the row shifts the colours by one, so bulbs above each other differ in the
            // schemes with three colours.
            const Rgb col = sc[(i + row) % 3];
            circlePath(cr, x, y, 26);
            fillRadial(cr, x, y, 26, col.withAlpha(0.7), col.withAlpha(0));
            ellipsePath(cr, x, y, 9, 13);
            fillStroke(cr, col.lighter(0.3), pal::ink, 2);
        }
    }
}

void drawRvMenu(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    roundRectPath(cr, 8, 8, 704, 484, 36);
    fillStroke(cr, pal::cream, pal::berry, 10);
    roundRectPath(cr, 24, 24, 672, 452, 26);
    const double dashes[] = {12, 8};
    // The dash belongs to the context and not to the path, so it is switched off again right after
    // the frame; otherwise later strokes would be dashed too.
    cairo_set_dash(cr, dashes, 2, 0);
    strokeOnly(cr, pal::gold, 3);
    cairo_set_dash(cr, nullptr, 0, 0);
    drawText(cr, "Menu", 340, 446, 44, pal::berry, pal::white, 2);
    for (double y : {358.0, 168.0})
        for (double x : {136.5, 268.5, 444.5, 571.5}) {
            // Eight faint discs in two rows of four, with a wider gap in the middle: the centres
            // are 132, 176 and 127 apart. At radius 66 the left pair just touches and the right
            // pair overlaps slightly.
            circlePath(cr, x, y - 6, 66);
            fillOnly(cr, pal::pink.withAlpha(0.25));
        }
}

}  // namespace

// The names have to equal the recipe column of the manifest, since buildPack stops before drawing
// when a lookup fails. Adding a name twice keeps the later function without any warning.
void registerRestaurant(Registry& r) {
    // Square, so it covers the canvas in both orientations: the game centres it at (384, 512) in
    // portrait and at (512, 384) in landscape, where the layer is squeezed along x and shows x from
    // -128 to 1152. The sides beyond the portrait picture carry a wall lamp each.
    r.add("rv.background", drawRvBackground);
    r.add("rv.chair", drawRvChair);
    r.add("rv.table", drawRvTable);
    r.add("rv.boy.table", drawRvBoyTable);
    // One drawing serves both poses; the lambda fixes the pose and ignores the variant, so the two
    // need separate recipe names.
    r.add("rv.boy.back1", [](Canvas& c, int) { backBoy(c, false); });
    r.add("rv.boy.back2", [](Canvas& c, int) { backBoy(c, true); });
    r.add("rv.nightlight", drawRvNightlight);
    r.add("rv.food", dish);
    r.add("rv.menu", drawRvMenu);
    // The tail joins at 78% of the width and leans right: on a canvas 400 wide that is x 312, with
    // the tip at 342.
    r.add("rv.bubble", [](Canvas& c, int) { drawSpeechBubble(c, c.width() * 0.78, true); });
}

}  // namespace assetgen
