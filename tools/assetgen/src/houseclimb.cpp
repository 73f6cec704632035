// The house climb: the house by night, the window with its grille and rope, the father, the boy
// climbing, at the top and standing, his goggles and caps, and the controls. Scene pieces are drawn
// in the level's own coordinates (y up) where the game places them.
#include <cmath>

#include "game/app/Placements.h"
#include "people.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

namespace {

// The window the girl stands in: the grille covers its lower part, the rope hangs from the grille's top rail.
constexpr double kWinLeft = 229, kWinRight = 529, kWinBottom = 625, kWinTop = 935;
// The rails overhang the window by 11 on each side (218 against 229, 540 against 529). Their
// midpoint is (379, 703), which drawHcGrille passes to sceneSpace as plain numbers, so moving a
// rail means updating that call too.
constexpr double kRailTop = 760, kRailBottom = 646, kRailLeft = 218, kRailRight = 540;

// The railing's bars and its two rails, in scene coordinates, over x from x0 to x1: the grille draws
// all of it, the boy at the top draws the part in front of him so the bars cover his body.
void railing(cairo_t* cr, double x0, double x1) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, kRailBottom - 20, x1 - x0, kRailTop - kRailBottom + 40);
    cairo_clip(cr);
    for (double x = kRailLeft + 8; x <= kRailRight - 8; x += 29) {
        cairo_move_to(cr, x, kRailBottom);
        cairo_line_to(cr, x, kRailTop);
        strokeOnly(cr, pal::ink, 9);
        cairo_move_to(cr, x, kRailBottom);
        cairo_line_to(cr, x, kRailTop);
        strokeOnly(cr, pal::white, 5);
    }
    for (double y : {kRailBottom, kRailTop - 4}) {
        roundRectPath(cr, kRailLeft, y - 6, kRailRight - kRailLeft, 14, 7);
        fillStroke(cr, pal::white, pal::ink, 3);
    }
    cairo_restore(cr);
}

// Must keep nine entries, because goggles() indexes it with n % 9 and a shorter list would be read
// past its end.
const Rgb kGoggleColours[] = {pal::grey,   pal::rose,   pal::sky,   pal::gold, pal::mint,
                              pal::violet, pal::orange, pal::berry, pal::leaf};
// Indexed by cap() with n % 9, so the same count of nine applies here.
const Rgb kCapColours[] = {pal::blue,   pal::rose, pal::gold, pal::leaf, pal::violet,
                           pal::orange, pal::navy, pal::mint, pal::berry};

// n picks the colour by n % 9 and the lens by n % 3. Since 9 is a multiple of 3, each colour stays
// tied to one lens shape: n = 4 gives mint hearts, and so does n = 13. n must not be negative, as
// the remainder would then index before the array.
void goggles(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const Rgb col = kGoggleColours[n % 9];
    // The strap goes down first so that the lenses cover its middle.
    cairo_move_to(cr, 2, 26);
    cairo_line_to(cr, 122, 26);
    strokeOnly(cr, pal::ink, 8);
    for (double x : {38.0, 86.0}) {
        if (n % 3 == 2)
            roundRectPath(cr, x - 22, 6, 44, 36, 10);
        else if (n % 3 == 1)
            heartPath(cr, x, 26, 48);
        else
            circlePath(cr, x, 24, 20);
        fillPreserveStroke(cr, col.lighter(0.2), pal::ink, 4);
        // Clears any path left from the lens, otherwise the highlight's fill would take in the
        // whole lens as well.
        cairo_new_path(cr);
        circlePath(cr, x - 6, 30, 5);
        fillOnly(cr, pal::white.withAlpha(0.8));
    }
}

// The colour repeats every nine caps, but the emblem follows n itself: 0 is plain, odd numbers get
// a star and other even ones a heart. So cap 9 is blue like cap 0, yet carries a star. n must not
// be negative.
void cap(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const Rgb col = kCapColours[n % 9];
    // Starts a fresh sub-path so that cairo_arc does not draw a line from an earlier current point
    // to the start of the arc.
    cairo_new_sub_path(cr);
    // With y up, the arc from 0 to pi is the upper half of the circle, peaking at 30 + 48 = 78.
    // Closing the path adds the flat lower edge.
    cairo_arc(cr, 62, 30, 48, 0, M_PI);
    cairo_close_path(cr);
    fillStroke(cr, col, pal::ink, 3.5);
    roundRectPath(cr, 62, 24, 76, 13, 6);  // brim to the right, resting on the forehead (y 468 of the scene)
    fillStroke(cr, col.darker(0.8), pal::ink, 3.5);
    circlePath(cr, 62, 76, 5);
    fillStroke(cr, col.lighter(0.3), pal::ink, 2);
    if (n > 0) {
        if (n % 2)
            starPath(cr, 58, 52, 14, 6, 5);
        else
            heartPath(cr, 58, 52, 26);
        fillOnly(cr, pal::white.withAlpha(0.9));
    }
}

// The outline comes from stroking the same line twice: 17 wide in ink, then 12 wide in the shirt
// colour, which leaves 2.5 of ink on each side. The hand is painted last and covers the end of the
// sleeve.
void arm(Canvas& c, Pt shoulder, Pt hand) {
    c.localSpace();
    cairo_t* cr = c.cr();
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, hand.x, hand.y);
    strokeOnly(cr, pal::ink, 17);
    cairo_move_to(cr, shoulder.x, shoulder.y);
    cairo_line_to(cr, hand.x, hand.y);
    strokeOnly(cr, people::kBoyShirt, 12);
    circlePath(cr, hand.x, hand.y, 10);
    fillStroke(cr, pal::skin, people::kSkinLine, 2.5);
}

void jump(Canvas& c, bool pressed) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double radius = pressed ? 62 : 68;
    badge(cr, 70, pressed ? 66 : 70, radius, pressed ? pal::orange.darker(0.8) : pal::orange);
    polygonPath(cr, {{70, 112}, {102, 76}, {82, 76}, {82, 50}, {58, 50}, {58, 76}, {38, 76}});
    fillStroke(cr, pal::white, pal::ink.withAlpha(0.5), 3);
    drawText(cr, "JUMP", 70, 32, 22, pal::white, pal::orange.darker(0.6), 2);
}

// What the house climb's zoomed-out wide layer shows (game/app/Placements.h).
scenery::Shown wideHouseShown() {
    using namespace placements;
    return {kHouseWideMiddle - 640 / kHouseWideZoom, kHouseWideFoot, kHouseWideMiddle + 640 / kHouseWideZoom,
            kHouseWideFoot + 768 / kHouseWideZoom};
}

void drawHcBackground(Canvas& c, int) {
    // The wide picture shows the whole house, small, as the zoomed-out wide layer does.
    const bool wide = c.wide();
    const scenery::Shown s = wide ? wideHouseShown() : scenery::shown(c);
    if (wide)
        c.sceneSpace((s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2, placements::kHouseWideZoom);
    else
        scenery::begin(c);
    cairo_t* cr = c.cr();
    scenery::wall(cr, s, pal::night, pal::violet.darker(0.8));
    // Stars and the moon in the sky beside and above the house (which stays where the game's
    // grille, rope and window are).
    const double skyFrom = wide ? 300 : 700, skyHeight = wide ? 720 : 450;
    for (int i = 0; i < (wide ? 80 : 40); ++i)
        twinkle(cr, s.x0 + std::fmod(i * 97.3, s.x1 - s.x0), skyFrom + std::fmod(i * 61.7, skyHeight),
                3 + i % 3, pal::white.withAlpha(0.8));
    // (on the tall canvas beside the house, below the corner where the next button comes)
    circlePath(cr, wide ? 1000 : 714, wide ? 880 : 930, wide ? 46 : 40);
    fillOnly(cr, rgb(255, 246, 200));
    // the house with its roof
    polygonPath(cr, {{80, 1040}, {384, 1150}, {688, 1040}});
    fillStroke(cr, pal::berry, pal::ink, 4);
    cairo_rectangle(cr, 110, 120, 548, 925);
    fillStroke(cr, pal::pink.lighter(0.3), pal::ink, 4);
    for (int y = 160; y < 1040; y += 48) {
        cairo_move_to(cr, 110, y);
        cairo_line_to(cr, 658, y);
        strokeOnly(cr, pal::pink.withAlpha(0.5), 2);
    }
    // the lit window and its room
    roundRectPath(cr, kWinLeft - 16, kWinBottom - 16, kWinRight - kWinLeft + 32, kWinTop - kWinBottom + 32,
                  18);
    fillStroke(cr, pal::cream, pal::ink, 4);
    cairo_rectangle(cr, kWinLeft, kWinBottom, kWinRight - kWinLeft, kWinTop - kWinBottom);
    fillLinear(cr, 0, kWinTop, 0, kWinBottom, rgb(255, 236, 170), rgb(255, 210, 150));
    for (double side : {-1.0, 1.0}) {  // curtains
        const double x = side < 0 ? kWinLeft : kWinRight;
        smoothClosedPath(cr, {{x, kWinTop},
                              {x - side * 60, kWinTop},
                              {x - side * 34, 800},
                              {x - side * 10, kWinBottom + 10},
                              {x, kWinBottom}});
        fillStroke(cr, pal::rose, pal::berry, 3);
    }
    // ground floor: door and a small window, lawn, path and bushes
    roundRectPath(cr, 470, 120, 130, 220, 14);
    fillStroke(cr, pal::wood, pal::ink, 4);
    circlePath(cr, 580, 230, 7);
    fillOnly(cr, pal::gold);
    scenery::window(cr, 150, 300, 130, 130, rgb(255, 220, 150));
    scenery::band(cr, s, -140, 150);
    fillLinear(cr, 0, 150, 0, -140, pal::leaf.lighter(0.2), pal::leaf.darker(0.8));
    const double firstBush = wide ? -520 : 40;
    for (int i = 0; i < (wide ? 14 : 6); ++i) {
        circlePath(cr, firstBush + i * 140, 150, 56);
        fillStroke(cr, pal::leaf.darker(0.85), pal::leaf.darker(0.55), 3);
        for (int k = 0; k < 3; ++k) {
            circlePath(cr, firstBush - 20 + i * 140 + k * 22, 160 + (k % 2) * 20, 7);
            fillOnly(cr, k % 2 ? pal::pink : pal::cream);
        }
    }
}

void drawHcFather(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // shoulder and arm at the left edge (the window's edge), leaning out with the head to the right
    people::torso(cr, 96, 210, 200, 210, pal::leaf.darker(0.8));
    smoothClosedPath(cr, {{0, 170}, {60, 200}, {80, 120}, {30, 60}, {0, 60}});
    fillStroke(cr, pal::leaf.darker(0.8), pal::ink, 3);
    // The head and the fist come after the body and sleeve so that they lie on top of them.
    people::fatherHead(cr, 206, 250, 82);
    ellipsePath(cr, 300, 120, 26, 22);  // fist on the sill
    fillStroke(cr, pal::skin, people::kSkinLine, 3);
}

void drawHcWarning(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    polygonPath(cr, {{45, 84}, {86, 8}, {4, 8}});
    fillStroke(cr, pal::gold, pal::ink, 5);
    drawText(cr, "!", 45, 34, 48, pal::ink);
}

void drawHcProgressFrame(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // The bar fills x from 51 to 451 of this frame; the heart sits whole beyond its full end.
    roundRectPath(cr, 44, 4, 414, 48, 24);
    fillStroke(cr, pal::night.withAlpha(0.85), pal::white, 4);
    heartPath(cr, 476, 28, 42);
    fillStroke(cr, pal::rose, pal::white, 3);
}

// Drawn at full length whatever the argument. At 396 by 32 it is 8 smaller per side than the
// frame's 412 by 48.
void drawHcProgressBar(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    roundRectPath(cr, 2, 2, 396, 32, 16);
    fillLinear(cr, 0, 0, 400, 0, pal::pink, pal::rose);
    roundRectPath(cr, 12, 22, 376, 8, 4);
    fillOnly(cr, pal::white.withAlpha(0.45));
}

void drawHcGrille(Canvas& c, int) {
    // The rope's knot is the rope's own (it goes when the rope is pulled up or taken away).
    c.sceneSpace(379, 703);
    railing(c.cr(), kRailLeft, kRailRight);
}

void drawHcRope(Canvas& c, int) {
    // Hung from its anchor on the top rail, where its knot is drawn: the knot comes and goes with it.
    c.localSpace();
    cairo_t* cr = c.cr();
    const double mid = c.width() / 2.0, knotY = c.height() - 16;
    roundRectPath(cr, mid - 7, 2, 14, knotY - 2, 7);
    fillStroke(cr, pal::wood.lighter(0.25), pal::ink, 2.5);
    for (double y = 10; y < knotY - 10; y += 16) {
        cairo_move_to(cr, mid - 6, y);
        cairo_line_to(cr, mid + 6, y + 9);
        strokeOnly(cr, pal::wood.darker(0.8), 2);
    }
    circlePath(cr, mid, knotY, 13);
    fillStroke(cr, pal::wood.lighter(0.2), pal::ink, 3);
}

// The arms are left out here; they are separate pieces, registered as hc.hand.left and
// hc.hand.right.
void drawHcBoyClimb(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    for (double s : {-1.0, 1.0}) {  // bent legs around the rope
        smoothClosedPath(cr, {{45 + s * 6, 80},
                              {45 + s * 26, 70},
                              {45 + s * 30, 30},
                              {45 + s * 14, 4},
                              {45 + s * 4, 10},
                              {45 + s * 14, 40}});
        fillStroke(cr, pal::navy, pal::ink, 2.5);
    }
    people::torso(cr, 45, 166, 76, 96, people::kBoyShirt);
    people::boyHead(cr, 45, 172, 25, true);
}

void drawHcBoyTop(Canvas& c, int) {
    // Over the railing beside the girl (right of her and of the rope), standing behind the bars:
    // the railing in front of him is drawn over his body and his hands grip its top rail.
    c.sceneSpace(335, 771);
    cairo_t* cr = c.cr();
    constexpr double x = 432, grip = kRailTop - 2;
    for (double s : {-1.0, 1.0}) {
        roundRectPath(cr, x + s * 18 - 15, kRailBottom, 30, 80, 12);  // feet behind the bottom rail
        fillStroke(cr, pal::navy, pal::ink, 3);
    }
    people::torso(cr, x, 832, 92, 124, people::kBoyShirt);
    railing(cr, x - 60, x + 60);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, x + s * 40, 818);
        cairo_line_to(cr, x + s * 46, grip + 6);
        strokeOnly(cr, pal::ink, 19);
        cairo_move_to(cr, x + s * 40, 818);
        cairo_line_to(cr, x + s * 46, grip + 6);
        strokeOnly(cr, people::kBoyShirt, 14);
        circlePath(cr, x + s * 46, grip, 11);
        fillStroke(cr, pal::skin, people::kSkinLine, 2.5);
    }
    people::boyHead(cr, x, 866, 34);
}

void drawHcBoyFront(Canvas& c, int) {
    // Drawn with a big head and short legs so that, standing on the grass in front of the house, he
    // is about the size of the boy on the rope; the head stays where the goggles and cap are worn.
    c.localSpace();
    cairo_t* cr = c.cr();
    ellipsePath(cr, 160, 246, 96, 14);  // soft shadow on the grass
    fillOnly(cr, pal::ink.withAlpha(0.18));
    for (double s : {-1.0, 1.0}) {
        // The 21 is half the leg's width, which centres each leg 30 from the middle. The shoes
        // come next and cover the lower ends.
        roundRectPath(cr, 160 + s * 30 - 21, 262, 42, 124, 18);
        fillStroke(cr, pal::navy, pal::ink, 3);
        ellipsePath(cr, 160 + s * 36, 262, 34, 16);
        fillStroke(cr, pal::white, pal::ink, 3);
    }
    people::torso(cr, 160, 518, 200, 160, people::kBoyShirt);
    for (double s : {-1.0, 1.0}) {
        smoothClosedPath(cr, {{160 + s * 90, 504},
                              {160 + s * 116, 450},
                              {160 + s * 120, 392},
                              {160 + s * 94, 392},
                              {160 + s * 90, 450}});
        fillStroke(cr, people::kBoyShirt, pal::ink, 3);
        // The hand reaches up to 399, overlapping the cuff at 392 so that no gap opens between
        // them.
        circlePath(cr, 160 + s * 107, 382, 17);
        fillStroke(cr, pal::skin, people::kSkinLine, 3);
    }
    // The neck goes over the shirt and under the head, so it must stay between those two calls.
    cairo_rectangle(cr, 145, 505, 30, 32);
    fillStroke(cr, pal::skin, people::kSkinLine, 2.5);
    heartPath(cr, 160, 446, 52);
    fillOnly(cr, pal::white.withAlpha(0.8));
    people::boyHead(cr, 160, 584, 54);
}

void drawHcPanelbutton(Canvas& c, int) {
    c.localSpace();
    roundRectPath(c.cr(), 4, 4, 128, 102, 24);
    fillStroke(c.cr(), pal::cream, pal::pink.darker(0.9), 6);
}

void drawHcGameover(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    roundRectPath(cr, 8, 8, 520, 384, 40);
    fillStroke(cr, pal::cream, pal::rose, 10);
    roundRectPath(cr, 40, 318, 456, 60, 26);
    fillOnly(cr, pal::rose);
    // The text shares the panel's centre, x 268, and the middle of the rose band, 318 + 60 / 2 =
    // 348.
    drawText(cr, "Caught!", 268, 348, 40, pal::white, pal::berry, 2);
    people::fatherHead(cr, 268, 266, 42);
    drawText(cr, "Dad saw you climbing", 268, 199, 24, pal::ink);
}

}  // namespace

// The sole way into the drawing functions, which are private to the unnamed namespace. Each is
// stored under its name with the signature (Canvas&, int); only goggles and cap make use of the
// number, as their variant.
void registerHouseClimb(Registry& r) {
    r.add("hc.background", drawHcBackground);
    r.add("hc.father", drawHcFather);
    r.add("hc.warning", drawHcWarning);
    r.add("hc.progress.frame", drawHcProgressFrame);
    r.add("hc.progress.bar", drawHcProgressBar);
    r.add("hc.grille", drawHcGrille);
    r.add("hc.rope", drawHcRope);
    r.add("hc.boy.climb", drawHcBoyClimb);
    r.add("hc.boy.top", drawHcBoyTop);
    // The lambdas fit arm() to the registry's signature by fixing its points. Both arms reach up
    // to y 78 and lean inwards, the left hand ending at x 27 and the right at 13.
    r.add("hc.hand.left", [](Canvas& c, int) { arm(c, {10.8, 19.8}, {27, 78}); });
    r.add("hc.hand.right", [](Canvas& c, int) { arm(c, {31.6, 17.1}, {13, 78}); });
    r.add("hc.boy.front", drawHcBoyFront);
    r.add("hc.goggles", goggles);
    r.add("hc.cap", cap);
    r.add("hc.jump.up", [](Canvas& c, int) { jump(c, false); });
    r.add("hc.jump.down", [](Canvas& c, int) { jump(c, true); });
    r.add("hc.panelbutton", drawHcPanelbutton);
    r.add("hc.gameover", drawHcGameover);
}

}  // namespace assetgen
