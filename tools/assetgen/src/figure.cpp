// The girl's full figure (body, arms, dresses, necklaces, shoes) and the dress-up and makeup rooms.
// Body layers are drawn in the dress-up scene's coordinates where the game places them; the head
// (the close-up art at 23 % in its holder) sits with its chin at about (372, 752).
#include <cmath>

#include "icons.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

namespace {

// The same colour as kSkinLine in girl.cpp; the two must stay equal if the body's outline is to
// match the face's.
const Rgb kSkinLine = rgb(214, 150, 130);
// These sit just under the ends of the legs in legsAndTorso, whose left leg stops at y = 112 and
// right at y = 96. The shoes are placed from them, so legs and feet must move together.
const Pt kLeftFoot{345, 104}, kRightFoot{402, 86};

// The legs come first because the torso hides their tops: they reach up to 480 while the torso
// comes down to about 470. The neck goes up to 800, well past the chin at 752, so that no gap
// opens under the head.
void legsAndTorso(cairo_t* cr) {
    // legs
    for (const auto& leg :
         {std::vector<Pt>{{330, 480}, {358, 480}, {352, 300}, {349, 112}, {337, 112}, {330, 300}},
          std::vector<Pt>{{386, 480}, {414, 480}, {412, 300}, {409, 96}, {396, 96}, {392, 300}}}) {
        polygonPath(cr, leg);
        fillStroke(cr, pal::skin, kSkinLine, 3);
    }
    // neck and torso
    smoothClosedPath(cr, {{360, 800},
                          {384, 800},
                          {386, 712},
                          {440, 694},
                          {428, 600},
                          {410, 560},
                          {426, 470},
                          {318, 470},
                          {334, 560},
                          {316, 600},
                          {304, 694},
                          {358, 712}});
    fillStroke(cr, pal::skin, kSkinLine, 3);
}

// One set of offsets serves both arms: s mirrors each x about the body's axis at 372, giving
// shoulders around 306 and 438. The hand is drawn after its arm, so it covers the wrist's end.
void arms(cairo_t* cr) {
    for (double s : {-1.0, 1.0}) {
        const double sx = 372 + s * 66;
        smoothClosedPath(cr, {{sx - 10 * s, 700},
                              {sx + 12 * s, 690},
                              {sx + 22 * s, 560},
                              {sx + 24 * s, 440},
                              {sx + 10 * s, 440},
                              {sx + 4 * s, 560},
                              {sx - 8 * s, 660}});
        fillStroke(cr, pal::skin, kSkinLine, 3);
        ellipsePath(cr, sx + 17 * s, 428, 13, 17);
        fillStroke(cr, pal::skin, kSkinLine, 3);
    }
}

// What differs between dresses; the bodice is the same for each. Since y runs up, a smaller hem
// value means a longer dress: 300 is the shortest in the table and 120 ends near the feet.
struct DressCut {
    Rgb colour;
    double hem;    // hem height
    double flare;  // half width at the hem
    int pattern;   // 0 plain, 1 dots, 2 tiers, 3 sparkles, 4 belt
};
// Eight entries, a count that dress() repeats as a literal in its index.
const DressCut kDresses[] = {{pal::pink, 280, 120, 0},     {pal::sky, 120, 128, 3},
                             {pal::rose, 130, 70, 0},      {pal::gold, 300, 110, 1},
                             {pal::lavender, 240, 125, 2}, {pal::mint, 270, 115, 1},
                             {pal::cream, 150, 126, 4},    {pal::berry, 200, 100, 3}};

void dress(Canvas& c, int n) {
    c.sceneSpace(341, 398);
    cairo_t* cr = c.cr();
    // Variants count from 1, so 1 takes the first entry, 8 the last and 9 the first again. Adding
    // 8 keeps the remainder from going negative at n = 0, which takes the last entry.
    const DressCut& d = kDresses[(n - 1 + 8) % 8];
    const double cx = 372;
    // Listed round the dress from the left shoulder strap, symmetric about cx. Only the three hem
    // points depend on the cut, and the middle one is 20 lower than its neighbours, which rounds
    // the hem.
    const std::vector<Pt> outline = {{cx - 40, 706},   {cx - 26, 700},
                                     {cx - 16, 668},   {cx + 16, 668},
                                     {cx + 26, 700},   {cx + 40, 706},
                                     {cx + 46, 600},   {cx + 36, 560},
                                     {cx + 60, 470},   {cx + d.flare, d.hem + 10},
                                     {cx, d.hem - 10}, {cx - d.flare, d.hem + 10},
                                     {cx - 60, 470},   {cx - 36, 560},
                                     {cx - 46, 600}};
    smoothClosedPath(cr, outline);
    fillLinear(cr, 0, 706, 0, d.hem, d.colour.lighter(0.2), d.colour.darker(0.85));
    cairo_save(cr);
    smoothClosedPath(cr, outline);
    // The patterns below are laid out wider and taller than any dress and cut to shape by this
    // clip. It is lifted before the outline is stroked, as otherwise the outer half of that line
    // would be lost.
    cairo_clip(cr);
    if (d.pattern == 1)
        for (int i = 0; i < 60; ++i) {
            // Ten dots to a row, six rows 80 apart, with odd rows moved by 16, half the spacing.
            // For a hem at 300 the rows lie at 320 to 720, past the neckline.
            circlePath(cr, cx - 150 + (i % 10) * 32 + (i / 10 % 2) * 16, d.hem + (i / 10) * 80 + 20, 7);
            fillOnly(cr, pal::white.withAlpha(0.8));
        }
    if (d.pattern == 2)
        for (int k = 1; k <= 3; ++k) {
            // The tiers divide the skirt between hip (470) and hem into four: a hem at 240 puts
            // them at 412.5, 355 and 297.5. Twelve scallops of 34 span 408, wider than the skirt.
            const double y = 470 - k * (470 - d.hem) / 4;
            cairo_move_to(cr, cx - 200, y);
            for (int i = 0; i < 12; ++i)
                cairo_curve_to(cr, cx - 200 + i * 34 + 8, y - 14, cx - 200 + i * 34 + 26, y - 14,
                               cx - 200 + (i + 1) * 34, y);
            strokeOnly(cr, d.colour.darker(0.7), 3);
        }
    // The multipliers with remainders scatter the sparkles without a random source, so each run
    // draws the same picture: i = 1 lands at (37, 53) from the start corner, i = 7 at (19, 371).
    if (d.pattern == 3)
        for (int i = 0; i < 24; ++i)
            twinkle(cr, cx - 120 + (i * 37) % 240, d.hem + 30 + (i * 53) % 500, 7, pal::white);
    if (d.pattern == 4) {
        cairo_rectangle(cr, cx - 80, 548, 160, 22);
        fillStroke(cr, pal::gold, pal::gold.darker(0.6), 2);
    }
    cairo_restore(cr);
    smoothClosedPath(cr, outline);
    strokeOnly(cr, d.colour.darker(0.55), 3.5);
    // waist seam
    smoothOpenPath(cr, {{cx - 36, 560}, {cx, 552}, {cx + 36, 560}});
    strokeOnly(cr, d.colour.darker(0.7), 3);
}

void necklace(Canvas& c, int n) {
    c.sceneSpace(371, 686);
    cairo_t* cr = c.cr();
    const double cx = 372, top = 712;
    const Rgb bead[] = {pal::cream,    pal::gold, pal::rose,  pal::sky,
                        pal::lavender, pal::mint, pal::white, pal::berry};
    // The bead colour repeats after eight variants and the pendant after four, so 1 and 5 share
    // the heart but not the beads. Odd variants have the larger beads.
    const Rgb col = bead[(n - 1 + 8) % 8];
    for (int i = 0; i <= 10; ++i) {
        // The angles run from 1.05 pi to 1.95 pi, the lower part of an ellipse, so the beads hang
        // as a chain. Bead 5 is at 1.5 pi, the lowest point (372, 686), with the pendant just
        // below it.
        const double a = M_PI * (1.05 + 0.9 * i / 10.0);
        const double x = cx + 24 * std::cos(a), y = top + 26 * std::sin(a);
        circlePath(cr, x, y, n % 2 ? 3.5 : 2.5);
        fillStroke(cr, col, col.darker(0.6), 1);
    }
    switch ((n - 1) % 4) {
        case 0:
            heartPath(cr, cx, top - 34, 20);
            fillStroke(cr, pal::rose, pal::berry, 1.5);
            break;
        case 1:
            circlePath(cr, cx, top - 34, 7);
            fillStroke(cr, pal::sky, pal::blue, 1.5);
            break;
        case 2:
            starPath(cr, cx, top - 34, 10, 4, 5);
            fillStroke(cr, pal::gold, pal::gold.darker(0.6), 1.5);
            break;
        case 3:
            polygonPath(cr, {{cx, top - 26}, {cx + 7, top - 34}, {cx, top - 46}, {cx - 7, top - 34}});
            fillStroke(cr, pal::violet, pal::ink, 1.5);
            break;
    }
}

const Rgb kShoeColours[] = {pal::rose, pal::gold,  pal::sky,    pal::white, pal::violet,
                            pal::mint, pal::berry, pal::orange, pal::ink};

// The front shoe belongs to the right foot and the back shoe to the left, each with its own scene
// point. The colour index wraps as in dress(), here over nine entries.
void shoe(Canvas& c, int n, bool front) {
    c.sceneSpace(front ? 373 : 374, front ? 84 : 102);
    const Pt f = front ? kRightFoot : kLeftFoot;
    icons::shoe(c.cr(), f.x + 10, f.y + 8, 60, kShoeColours[(n - 1 + 9) % 9]);
}

void drawFigureBody(Canvas& c, int) {
    c.sceneSpace(354, 427);
    legsAndTorso(c.cr());
}

void drawFigureHands(Canvas& c, int) {
    // The arms are a layer of their own, placed one unit from the body's point. They still meet
    // the shoulders because both layers are drawn in the same scene coordinates, not relative to
    // their own centres.
    c.sceneSpace(353, 427);
    arms(c.cr());
}

void drawFigureBackground(Canvas& c, int) {
    using scenery::kWideLeft, scenery::kWideRight;
    scenery::beginRoom(c);
    cairo_t* cr = c.cr();
    scenery::wall(cr, pal::lavender.lighter(0.5), pal::pink.lighter(0.6), -128, 1152, kWideLeft, kWideRight);
    scenery::heartsPattern(cr, pal::white.withAlpha(0.35), 300, 1150, 110, kWideLeft, kWideRight);
    scenery::floorBoards(cr, 240, pal::wood.lighter(0.3), kWideLeft, kWideRight);
    // wardrobe on the right, mirror behind the girl
    roundRectPath(cr, 560, 160, 200, 760, 20);
    fillStroke(cr, pal::cream, pal::wood.darker(), 4);
    // The line at x = 660 halves the wardrobe, which runs from 560 to 760, into two doors.
    cairo_move_to(cr, 660, 170);
    cairo_line_to(cr, 660, 910);
    strokeOnly(cr, pal::wood.darker(), 3);
    // Centred on x = 372, the axis that the arms and dresses use, so the girl stands in the middle
    // of the mirror.
    ellipsePath(cr, 372, 560, 190, 330);
    fillStroke(cr, pal::sky.lighter(0.6), pal::gold, 12);
    ellipsePath(cr, 120, 120, 400, 60);
    fillOnly(cr, pal::pink.withAlpha(0.6));
}

void drawFigurePanel(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    roundRectPath(cr, 4, 4, c.width() - 8, c.height() - 8, 40);
    fillStroke(cr, pal::cream.withAlpha(0.95), pal::pink.darker(0.9), 8);
}

void drawMakeupBackground(Canvas& c, int) {
    using scenery::kWideLeft, scenery::kWideRight;
    scenery::beginRoom(c);
    cairo_t* cr = c.cr();
    scenery::wall(cr, pal::peach.lighter(0.6), pal::pink.lighter(0.4), -128, 1152, kWideLeft, kWideRight);
    // vanity mirror with bulbs around the girl's head
    roundRectPath(cr, 90, 250, 588, 820, 60);
    fillStroke(cr, pal::gold.lighter(0.2), pal::gold.darker(0.7), 6);
    // The glass is inset by 30 on each side of the frame. The bulbs at x = 105 and 663 sit in the
    // middle of the bars this leaves (90 to 120 and 648 to 678), so they move with either
    // rectangle.
    roundRectPath(cr, 120, 280, 528, 760, 44);
    fillLinear(cr, 0, 1040, 0, 280, pal::sky.lighter(0.7), pal::lavender.lighter(0.5));
    for (int i = 0; i < 6; ++i)
        for (double x : {105.0, 663.0}) {
            circlePath(cr, x, 330 + i * 140, 16);
            fillStroke(cr, rgb(255, 250, 210), pal::gold.darker(0.7), 2);
        }
    // the dressing table's top, from wall to wall
    cairo_rectangle(cr, kWideLeft, -140, kWideRight - kWideLeft, 330);
    fillLinear(cr, 0, 190, 0, -140, pal::wood.lighter(0.4), pal::wood);
}

}  // namespace

void registerFigure(Registry& r) {
    r.add("figure.body", drawFigureBody);
    r.add("figure.hands", drawFigureHands);
    r.add("figure.dress", dress);
    r.add("figure.necklace", necklace);
    r.add("figure.shoe.front", [](Canvas& c, int n) { shoe(c, n, true); });
    r.add("figure.shoe.back", [](Canvas& c, int n) { shoe(c, n, false); });
    r.add("figure.background", drawFigureBackground);
    r.add("figure.panel", drawFigurePanel);
    // std::function lets plain functions share a list with the lambda, which is there because
    // icons::shoe also wants a colour.
    const std::function<void(cairo_t*, double, double, double)> dressTools[] = {
        icons::hairbrush, icons::tiara, icons::dressOnHanger, icons::necklace,
        [](cairo_t* cr, double x, double y, double s) { icons::shoe(cr, x, y, s, pal::rose); }};
    // The loop bound must match the list, and names count from 1, so "figure.tool1" is the
    // hairbrush. Reordering the list changes which picture each name gets. Each lambda copies its
    // drawer, since the list itself ends with this function.
    for (int k = 0; k < 5; ++k)
        r.add("figure.tool" + std::to_string(k + 1), [draw = dressTools[k]](Canvas& c, int) {
            c.localSpace();
            icons::tile(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width(), pal::pink.lighter(0.3));
            draw(c.cr(), c.width() / 2.0, c.height() / 2.0 + 3, c.width() * 0.72);
        });
    r.add("makeup.background", drawMakeupBackground);
    const std::function<void(cairo_t*, double, double, double)> makeupTools[] = {
        icons::comb,       icons::tiara,   icons::earrings, icons::eye,
        icons::blushBrush, icons::mascara, icons::palette,  icons::lipstick};
    for (int k = 0; k < 8; ++k)
        r.add("makeup.tool" + std::to_string(k + 1), [draw = makeupTools[k]](Canvas& c, int) {
            c.localSpace();
            // The radius leaves room for the border: a 6-wide line centred 6 inside the edge ends
            // 3 short of it.
            circlePath(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 6);
            fillStroke(c.cr(), pal::white.withAlpha(0.9), pal::pink, 6);
            draw(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() * 0.7);
        });
}

}  // namespace assetgen
