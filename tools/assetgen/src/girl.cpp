// The girl's close-up layers and her numbered makeup items.
#include <algorithm>
#include <cmath>

#include "face.h"
#include "registry.h"

namespace assetgen {

namespace {

using namespace face;

// Paired by index with kHairStyles: drawHair uses n % 11 for both, so the two tables must keep
// eleven entries each and the same order.
const Rgb kHairColours[] = {rgb(122, 78, 52),   rgb(236, 196, 110), rgb(40, 34, 44),    rgb(196, 84, 50),
                            rgb(246, 150, 190), rgb(150, 92, 60),   rgb(232, 226, 220), rgb(140, 100, 200),
                            rgb(244, 140, 60),  rgb(80, 170, 180),  rgb(190, 60, 110)};
// Eye colour 0 is the girl's own brown: the makeup level shows it as "MV_UseItem_4_0.png" while
// every other level keeps "Girl_EyeBall.png", and the two must look alike.
const Rgb kOwnIris = rgb(128, 80, 50);
// Ten entries, not eleven as in the other tables here, and registerGirl wraps with % 10 to match.
// kOwnIris has to be defined above this table.
const Rgb kIrisColours[] = {kOwnIris,          rgb(70, 130, 210), rgb(60, 160, 90), rgb(150, 90, 200),
                            rgb(40, 170, 170), rgb(200, 120, 40), rgb(90, 90, 90),  rgb(210, 70, 120),
                            rgb(30, 60, 140),  rgb(170, 150, 60)};
const Rgb kShadowColours[] = {rgb(230, 200, 190), rgb(200, 130, 220), rgb(120, 170, 230), rgb(240, 150, 170),
                              rgb(120, 200, 160), rgb(230, 190, 100), rgb(160, 110, 90),  rgb(150, 120, 230),
                              rgb(250, 170, 110), rgb(110, 110, 150), rgb(220, 100, 150)};
const Rgb kBlushColours[] = {rgb(250, 190, 190), rgb(248, 150, 160), rgb(250, 130, 130), rgb(240, 120, 170),
                             rgb(250, 160, 120), rgb(230, 110, 140), rgb(255, 170, 200), rgb(220, 140, 150),
                             rgb(250, 140, 100), rgb(200, 120, 180), rgb(240, 100, 110)};
// The makeup level's lip colours, entries 0..10; lips variant n looks like the pale lips tinted with entry n.
const Rgb kLipColours[] = {rgb(255, 255, 255), rgb(242, 0, 75),   rgb(235, 0, 14),  rgb(237, 0, 124),
                           rgb(255, 84, 20),   rgb(249, 225, 29), rgb(18, 237, 20), rgb(0, 135, 232),
                           rgb(0, 0, 228),     rgb(168, 0, 239),  rgb(99, 0, 60)};
const Rgb kSkinLine = rgb(214, 150, 130);
const Rgb kBrowBase = rgb(120, 80, 60);

// Draws both eyeballs whole, at radius 29. The opening that drawFace cuts is about as high, so its
// rim hides the iris's edge.
void drawIrises(Canvas& c, const Rgb& iris) {
    c.sceneSpace(388, 578);
    cairo_t* cr = c.cr();
    for (const Pt& e : {kLeftEye, kRightEye}) {
        circlePath(cr, e.x, e.y, 29);
        // The inner circle has radius 6, so the shading begins there, under the pupil of radius
        // 12, and darkens towards the rim.
        cairo_pattern_t* p = cairo_pattern_create_radial(e.x, e.y, 6, e.x, e.y, 29);
        const Rgb in = iris.lighter(0.35), out = iris.darker(0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
        cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
        cairo_set_source(cr, p);
        // The path is kept so that the rim can be stroked on the same circle.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        strokeOnly(cr, iris.darker(0.45), 2.5);
        circlePath(cr, e.x, e.y, 12);
        fillOnly(cr, rgb(30, 20, 30));
        // The highlight is up and to the right in both eyes. It is deliberately not mirrored by
        // side: light from one place falls the same way on both.
        circlePath(cr, e.x + 9, e.y + 10, 7);
        fillOnly(cr, pal::white);
        circlePath(cr, e.x - 10, e.y - 9, 3.5);
        fillOnly(cr, pal::white.withAlpha(0.8));
    }
}

// Also the base for the coloured lips: drawGirlLipcolour tints the finished picture, so a change
// of shape or shade here shows in each lip colour.
void drawLips(Canvas& c) {
    c.sceneSpace(389, 401);
    cairo_t* cr = c.cr();
    const double x = kMouth.x, y = kMouth.y;
    const Rgb lip = rgb(252, 206, 212), line = rgb(214, 150, 160);
    // upper lip with a cupid's bow
    cairo_move_to(cr, x - 52, y);
    cairo_curve_to(cr, x - 36, y + 12, x - 20, y + 24, x - 9, y + 20);
    // The control points lie 2 below the peaks at x - 9 and x + 9, so the edge dips to about y +
    // 18.5 between them and forms the bow.
    cairo_curve_to(cr, x - 4, y + 18, x + 4, y + 18, x + 9, y + 20);
    cairo_curve_to(cr, x + 20, y + 24, x + 36, y + 12, x + 52, y);
    cairo_curve_to(cr, x + 20, y + 2, x - 20, y + 2, x - 52, y);
    cairo_close_path(cr);
    fillStroke(cr, lip, line, 2.5);
    // lower lip
    cairo_move_to(cr, x - 50, y);
    cairo_curve_to(cr, x - 30, y - 26, x + 30, y - 26, x + 50, y);
    cairo_curve_to(cr, x + 20, y - 3, x - 20, y - 3, x - 50, y);
    cairo_close_path(cr);
    fillStroke(cr, lip, line, 2.5);
    ellipsePath(cr, x + 8, y - 11, 14, 4);
    fillOnly(cr, pal::white.withAlpha(0.7));
}

// Draws the lids for one blink frame, where closed runs from 0 (open) to 1 (shut). Values at or
// below 0 take a separate branch, because the general one would still draw a lash edge across the
// top of the eye.
void drawLids(Canvas& c, double closed) {
    c.sceneSpace(389, 592);
    cairo_t* cr = c.cr();
    for (const Pt& e : {kLeftEye, kRightEye}) {
        if (closed <= 0) {  // open: only the crease above the opening
            cairo_move_to(cr, e.x - 44, e.y + 40);
            cairo_curve_to(cr, e.x - 20, e.y + 54, e.x + 20, e.y + 54, e.x + 46, e.y + 40);
            strokeOnly(cr, kSkinLine, 2.5);
            continue;
        }
        const double top = e.y + kEyeHalfHeight + 2, bottom = e.y - kEyeHalfHeight - 2;
        // The edge travels 64 units, from 32 above the eye's centre to 32 below. With the eye at y
        // = 578, 0.33 gives about 589, 0.66 about 568 and 1 gives 546.
        const double lidY = top - closed * (top - bottom);
        cairo_save(cr);
        // Clipping to an opening 4 larger than the real one lets the lid overlap the rim, so no
        // sliver of eye shows round it.
        eyePath(cr, e, 4);
        cairo_clip(cr);
        // The skin hangs from lidY upwards. Its height of 80 must exceed the 64 of travel, or a
        // shut lid would leave the top of the eye bare.
        cairo_rectangle(cr, e.x - 80, lidY, 160, 80);
        fillOnly(cr, pal::skin.mix(pal::skinShade, 0.35));
        cairo_restore(cr);
        // the lid's edge with its lashes
        const double sag = closed >= 1 ? -10 : 6 * (1 - closed);
        cairo_move_to(cr, e.x - kEyeHalfWidth, closed >= 1 ? e.y : lidY);
        cairo_curve_to(cr, e.x - 20, lidY + sag, e.x + 20, lidY + sag, e.x + kEyeHalfWidth,
                       closed >= 1 ? e.y + 2 : lidY);
        strokeOnly(cr, pal::ink, 5);
        // The sign points to the temple on each side, so the lashes fan outwards on both eyes.
        const double s = e.x < kCentreX ? -1 : 1;
        for (int i = 0; i < 3; ++i) {
            // Lashes start 22, 36 and 50 from the eye's centre and point down, as they hang from a
            // lowered lid. On a shut eye they start from a fixed height, 8 below the centre, since
            // the edge is curved there and lidY is its lowest part.
            const double lx = e.x + s * (22 + i * 14),
                         ly = (closed >= 1 ? e.y - 6 : lidY) + (closed >= 1 ? -2 : 0);
            cairo_move_to(cr, lx, ly);
            cairo_line_to(cr, lx + s * 8, ly - 10);
            strokeOnly(cr, pal::ink, 3);
        }
    }
}

// Draws the lash line and three flicks on each eye. The weight sets the line, with the flicks at
// 60 % of it, and flick is how far each tip reaches sideways. Shared by the plain lashes and the
// brow items, so a change here alters both.
void upperLashes(cairo_t* cr, double weight, double flick, const Rgb& colour) {
    for (const Pt& e : {kLeftEye, kRightEye}) {
        const double hw = kEyeHalfWidth, hh = kEyeHalfHeight;
        cairo_move_to(cr, e.x - hw, e.y);
        // The same curve as the upper edge of eyePath with no growth. If one is reshaped the other
        // must follow, or the lash line will leave the eye.
        cairo_curve_to(cr, e.x - hw * 0.5, e.y + hh * 1.3, e.x + hw * 0.5, e.y + hh * 1.3, e.x + hw,
                       e.y + hh * 0.1);
        strokeOnly(cr, colour, weight);
        const double s = e.x < kCentreX ? -1 : 1;
        for (int i = 0; i < 3; ++i) {
            // The flicks start at 55, 75 and 95 % of the half width, and lower the further out
            // they are, following the lid: the first is 31.9 out and 17.6 up, the last 55.1 out
            // and 8.6 up.
            const double t = 0.55 + i * 0.2;
            const double lx = e.x + s * hw * t, ly = e.y + hh * (1.0 - t * 0.75);
            cairo_move_to(cr, lx, ly);
            cairo_curve_to(cr, lx + s * flick * 0.4, ly + flick * 0.5, lx + s * flick * 0.9, ly + flick * 0.7,
                           lx + s * flick, ly + flick * 0.5);
            strokeOnly(cr, colour, weight * 0.6);
        }
    }
}

// The order matters: ears, then the face over their inner halves, then the features, and the eye
// openings last, so that nothing painted later fills them. The girl's whites and eyeballs are
// separate layers seen through those holes.
void drawFace(Canvas& c) {
    c.sceneSpace(388, 601);
    cairo_t* cr = c.cr();
    for (const Pt& lobe : {kLeftLobe, kRightLobe}) {
        // The ear's centre is 44 above the lobe point and its half height is 50, so the lobe point
        // lies 6 inside the ear's lower end. drawEarrings hangs its pieces from the same points.
        ellipsePath(cr, lobe.x, lobe.y + 44, 26, 50);
        fillStroke(cr, pal::skin, kSkinLine, 3);
    }
    outlinePath(cr);
    // The two circles have different centres: the skin stays plain within 60 of (388, 560) and
    // shades towards the edge of the face.
    cairo_pattern_t* p = cairo_pattern_create_radial(388, 560, 60, 388, 600, 300);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::skin.r, pal::skin.g, pal::skin.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::skinShade.r, pal::skinShade.g, pal::skinShade.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeOnly(cr, kSkinLine, 3.5);
    // soft natural brows
    for (const Pt& e : {kLeftEye, kRightEye}) {
        smoothOpenPath(cr, browLine(e));
        strokeOnly(cr, kBrowBase.withAlpha(0.85), 7);
    }
    // nose
    cairo_move_to(cr, 380, 520);
    cairo_curve_to(cr, 378, 500, 372, 488, 380, 478);
    strokeOnly(cr, kSkinLine, 3);
    ellipsePath(cr, 376, 474, 6, 3.5);
    ellipsePath(cr, 400, 474, 6, 3.5);
    fillOnly(cr, kSkinLine.withAlpha(0.7));
    ellipsePath(cr, 392, 500, 5, 10);
    fillOnly(cr, pal::white.withAlpha(0.35));
    // a soft closed smile, for the faces without a lips layer; the lips cover it
    cairo_move_to(cr, kMouth.x - 34, kMouth.y + 4);
    cairo_curve_to(cr, kMouth.x - 14, kMouth.y - 10, kMouth.x + 14, kMouth.y - 10, kMouth.x + 34,
                   kMouth.y + 4);
    strokeOnly(cr, rgb(220, 140, 150), 4);
    // openings the eye whites and eyeballs show through
    cairo_save(cr);
    // CLEAR makes the filled area transparent whatever the source colour. It is set between save
    // and restore because the operator persists, and the strokes after it would erase instead of
    // paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    bothEyes(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_fill used up the path, so it is built again. The rim is stroked after the cut because
    // clearing would take away its inner half.
    bothEyes(cr);
    strokeOnly(cr, pal::ink.withAlpha(0.8), 3);
}

// Hair style n: colour, length and cut.
struct HairStyle {
    double bottom;  // where the side locks end
    double wave;    // waviness of the outline
    int extra;      // 0 none, 1 ponytail, 2 buns, 3 braid, 4 twin tails
    double fringe;  // how low the fringe comes at the parting side
};
// The first value is a height with y up, so a small one means long hair: 50 is the longest style
// and 520 the shortest. Values above 330 also switch drawHair to the wider opening for short cuts.
const HairStyle kHairStyles[] = {{70, 0, 0, 745},  {90, 14, 0, 740},  {380, 0, 0, 720}, {430, 0, 1, 760},
                                 {60, 22, 0, 745}, {460, 0, 2, 735},  {430, 0, 3, 750}, {520, 4, 0, 725},
                                 {50, 0, 0, 712},  {240, 12, 0, 740}, {440, 0, 4, 735}};

// Works in one layer from back to front: ponytail, buns or twin tails, the main mass, a hole cut
// for the face, then the fringe line and strands, and a braid on top. Anything painted before the
// cut is lost inside the hole; anything after it stays.
void drawHair(Canvas& c, int n) {
    const HairStyle& st = kHairStyles[n % 11];
    const Rgb col = kHairColours[n % 11];
    c.sceneSpace(357, 473);
    cairo_t* cr = c.cr();
    auto mass = [&](const std::vector<Pt>& pts) {
        smoothClosedPath(cr, pts);
        fillStroke(cr, col, col.darker(0.6), 4);
    };
    // Tails and buns come before the main mass so that it covers the places where they join the
    // head.
    if (st.extra == 1)
        mass({{140, 760}, {90, 640}, {70, 460}, {100, 300}, {150, 330}, {170, 520}, {200, 700}});
    if (st.extra == 2) {
        circlePath(cr, 250, 880, 56);
        circlePath(cr, 526, 880, 56);
        fillStroke(cr, col, col.darker(0.6), 4);
    }
    if (st.extra == 4) {
        mass({{160, 640}, {110, 520}, {100, 300}, {130, 180}, {170, 300}, {190, 520}});
        mass({{616, 640}, {666, 520}, {676, 300}, {646, 180}, {606, 300}, {586, 520}});
    }
    // The outer mass: an arc over the head, locks down both sides.
    std::vector<Pt> pts;
    // The centre (388, 640) and the width radius 236 are those of the circle drawHeadpiece
    // follows, so headpieces sit on this arc. Change them together.
    const double cx = 388, cy = 640, rx = 236, ry = 268;
    for (int i = 0; i <= 12; ++i) {
        // Runs from the left temple over the crown to the right: i = 0 is at about (124, 640), i =
        // 6 at (366, 908) and i = 12 at (624, 640). The factor 1.12 makes the left side fuller,
        // and the sine term moves the crown 22 to the left.
        const double a = M_PI * i / 12.0;
        pts.push_back(
            {cx - 22 * std::sin(a) - rx * std::cos(a) * (i < 6 ? 1.12 : 1.0), cy + ry * std::sin(a)});
    }
    const double b = st.bottom;
    const int steps = 6;
    // Starts at 1 because the arc has already placed the point at the temple. The lock drifts out
    // by 20 on its way down, plus the wave: with bottom 90 and wave 14, the point at t = 0.5 is at
    // about (620, 365).
    for (int i = 1; i <= steps; ++i) {  // right side, top to bottom
        const double t = i / double(steps);
        pts.push_back({624 + 20 * t + st.wave * std::sin(t * 9), cy + (b - cy) * t});
    }
    pts.push_back({560, b - 12});
    // The middle of the lower edge hangs 8 below its neighbours, but no lower than 40, a limit
    // that takes effect for the longest style, whose bottom is 50.
    pts.push_back({388, std::max(b - 20, 40.0)});
    pts.push_back({200, b - 12});
    // Goes back up so that the points continue round the outline; in the other order the curve
    // would cross itself. The added 1 shifts the wave, so the two sides do not mirror each other.
    for (int i = steps; i >= 1; --i) {  // left side, bottom to top
        const double t = i / double(steps);
        pts.push_back({122 - 30 * t - st.wave * std::sin(t * 9 + 1), cy + (b - cy) * t});
    }
    std::reverse(pts.begin(), pts.end());
    smoothClosedPath(cr, pts);
    // The last argument keeps the path, since the outline is stroked on it without building it
    // again.
    fillLinear(cr, 0, 910, 0, b, col.lighter(0.18), col.darker(0.85), true);
    strokeOnly(cr, col.darker(0.6), 4);
    // The window the face shows through: under the fringe, inside the cheeks, and the neck below.
    const double f = st.fringe;
    // Sixteen points, the first six along the fringe. The hairline is highest at x = 330: a fringe
    // of 745 gives 725, 745, 739 and 721 at its four inner points.
    std::vector<Pt> win = {{214, 690}, {270, f - 20}, {330, f},   {420, f - 6}, {500, f - 24}, {566, 690},
                           {572, 590}, {560, 480},    {528, 400}, {536, 300},   {548, 20},     {228, 20},
                           {240, 300}, {248, 400},    {216, 480}, {206, 590}};
    if (b > 330) {  // short cuts: the shoulders show too
        // These indices name the four lowest points of the list above, two on the right (9 and 10)
        // and two on the left (11 and 12), so adding or moving points there means renumbering
        // here. The opening widens from 40 below the ends of the locks: a bottom of 380 puts the
        // upper pair at y = 340.
        win[10] = {700, 20};
        win[11] = {60, 20};
        win[9] = {600, b - 40};
        win[12] = {170, b - 40};
    }
    cairo_save(cr);
    // Erases the hair inside the window to full transparency, so that the layers beneath can show;
    // the restore brings normal painting back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    smoothClosedPath(cr, win);
    cairo_fill(cr);
    cairo_restore(cr);
    // the fringe's edge and a few strands
    cairo_save(cr);
    smoothClosedPath(cr, pts);
    // The strands start at y = 890, but the outline at x = 250 is only at about 880, so the clip
    // trims what would stick out of the head.
    cairo_clip(cr);
    // Repeats the first six points of win, to lie exactly along the cut; both lists must be
    // changed together.
    smoothOpenPath(cr, {{214, 690}, {270, f - 20}, {330, f}, {420, f - 6}, {500, f - 24}, {566, 690}});
    strokeOnly(cr, col.darker(0.6), 4);
    for (int i = 0; i < 5; ++i) {
        const double x0 = 250 + i * 60;
        // Each strand ends 20 above the fringe, leaning a little more to the right from one to the
        // next.
        smoothOpenPath(cr, {{x0, 890}, {x0 + 14, 830}, {x0 - 4 + i * 6, f + 20}});
        strokeOnly(cr, col.darker(0.75), 3);
    }
    smoothOpenPath(cr, {{250, 840}, {330, 880}, {440, 876}});
    strokeOnly(cr, pal::white.withAlpha(0.35), 12);
    cairo_restore(cr);
    if (st.extra == 3) {  // a braid over the right shoulder
        // The braid has to come after the cut: its style is a short cut, with the opening reaching
        // this shoulder, and clearing would wipe most of it. Seven links step down by 55, from 470
        // to 140, swinging 8 to either side, and the tie at 90 closes the end.
        for (int i = 0; i < 7; ++i) {
            ellipsePath(cr, 600 + (i % 2 ? 8 : -8), 470 - i * 55, 30, 34);
            fillStroke(cr, col, col.darker(0.6), 3);
        }
        circlePath(cr, 600, 90, 12);
        fillStroke(cr, pal::pink, pal::rose, 2);
    }
}

// The headpiece a full figure wears when none was chosen: the later levels show "MV_UseItem_2_4.png"
// for slot 0, so headpiece 0 (only ever seen in the dress-up level) is drawn the same.
constexpr int kDefaultHeadpiece = 4;

void drawHeadpiece(Canvas& c, int n) {
    // Replacing n before the switch makes 0, and any multiple of 11, draw the crown through the
    // ordinary case, so the two pictures cannot drift apart.
    if (n % 11 == 0) n = kDefaultHeadpiece;
    c.sceneSpace(383, 827);
    cairo_t* cr = c.cr();
    const double cx = 388, cy = 640, R = 236;
    // One arc is stroked twice, first dark and 6 wider, then in the colour, which leaves a 3-unit
    // rim on each side. The first stroke must preserve the path for the second.
    auto band = [&](const Rgb& col, double width) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, R, M_PI * 0.27, M_PI * 0.73);
        cairo_save(cr);
        setColor(cr, col.darker(0.6));
        cairo_set_line_width(cr, width + 6);
        cairo_stroke_preserve(cr);
        setColor(cr, col);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    auto onArc = [&](double t) {  // t in [0,1] across the head
        // Covers the same angles as band, 0.27 pi to 0.73 pi, turned round so that t grows from
        // left to right. t = 0 is at about (232, 817), 0.5 at the top (388, 876) and 1 at about
        // (544, 817). If the band's ends change, these must too.
        const double a = M_PI * (0.27 + 0.46 * (1 - t));
        return Pt{cx + R * std::cos(a), cy + R * std::sin(a)};
    };
    switch (n % 11) {
        case 0:
            band(pal::pink, 16);
            break;
        case 1:
        case 9:  // tiaras
            band(pal::gold, 10);
            for (int i = 0; i < 5; ++i) {
                // The five points sit at t = 0.1 to 0.9, so they are evenly spaced with half a
                // step free at each end; the middle one is taller.
                const Pt p = onArc(0.1 + i * 0.2);
                const double h = i == 2 ? 46 : 28;
                if (n % 11 == 1)
                    polygonPath(cr, {{p.x - 16, p.y}, {p.x, p.y + h}, {p.x + 16, p.y}});
                else
                    starPath(cr, p.x, p.y + h * 0.5, h * 0.6, h * 0.25, 5);
                fillStroke(cr, pal::gold, pal::gold.darker(0.6), 3);
                circlePath(cr, p.x, p.y + h * 0.35, 6);
                fillOnly(cr, i == 2 ? pal::rose : pal::sky);
            }
            break;
        case 2:  // flower crown
            band(pal::leaf, 8);
            for (int i = 0; i < 7; ++i) {
                // Dividing by 6.0 puts the first and last of the seven flowers on the ends of the
                // band; an integer division would pile six of them at one end.
                const Pt p = onArc(i / 6.0);
                const Rgb pet = i % 2 ? pal::pink : pal::cream;
                for (int k = 0; k < 5; ++k)
                    circlePath(cr, p.x + 11 * std::cos(k * 1.256), p.y + 11 * std::sin(k * 1.256), 9);
                fillStroke(cr, pet, pet.darker(0.7), 2);
                circlePath(cr, p.x, p.y, 6);
                fillOnly(cr, pal::gold);
            }
            break;
        case 3:
        case 6: {  // big bow
            const Rgb col = n % 11 == 3 ? pal::rose : pal::sky.darker(0.9);
            band(col, 12);
            const Pt p = onArc(0.25);
            polygonPath(cr, {{p.x, p.y}, {p.x - 60, p.y + 34}, {p.x - 60, p.y - 30}});
            polygonPath(cr, {{p.x, p.y}, {p.x + 60, p.y + 34}, {p.x + 60, p.y - 30}});
            fillStroke(cr, col, col.darker(0.6), 3);
            // The knot is drawn last, over the point where the two loops meet.
            circlePath(cr, p.x, p.y, 14);
            fillStroke(cr, col.lighter(0.3), col.darker(0.6), 3);
            break;
        }
        case 4: {  // crown
            // The crown stands on the top of the arc without a band: its base is at y = 846 and
            // its middle peak at 936.
            const Pt p = onArc(0.5);
            polygonPath(cr, {{p.x - 70, p.y - 30},
                             {p.x - 80, p.y + 40},
                             {p.x - 40, p.y + 10},
                             {p.x, p.y + 60},
                             {p.x + 40, p.y + 10},
                             {p.x + 80, p.y + 40},
                             {p.x + 70, p.y - 30}});
            fillStroke(cr, pal::gold, pal::gold.darker(0.6), 3);
            for (int i = -1; i <= 1; ++i) {
                circlePath(cr, p.x + i * 40, p.y - 12, 8);
                fillOnly(cr, i == 0 ? pal::rose : pal::violet);
            }
            break;
        }
        case 5: {  // heart clip
            band(pal::lavender, 10);
            const Pt p = onArc(0.3);
            heartPath(cr, p.x, p.y + 6, 64);
            fillStroke(cr, pal::rose, pal::berry, 3);
            break;
        }
        case 7:  // pearl band
            // No band here, as the pearls form it. Fifteen of them stand about 24 apart along the
            // arc, and at 20 across they nearly touch.
            for (int i = 0; i <= 14; ++i) {
                const Pt p = onArc(i / 14.0);
                circlePath(cr, p.x, p.y, 10);
                fillStroke(cr, pal::cream, pal::grey, 2);
            }
            break;
        case 8: {  // a big rose clip
            band(pal::leaf.darker(0.9), 6);
            const Pt p = onArc(0.22);
            for (int k = 0; k < 3; ++k) {
                // Radii of 34, 24 and 14, each lighter than the last, suggest petals. The largest
                // must come first or it would hide the others.
                circlePath(cr, p.x, p.y, 34 - k * 10);
                fillStroke(cr, pal::rose.lighter(k * 0.15), pal::berry, 2.5);
            }
            break;
        }
        case 10: {  // cat ears band
            band(pal::ink.lighter(0.2), 10);
            // The two ears are at mirrored places on the arc, and the test on t leans each tip
            // outwards.
            for (double t : {0.2, 0.8}) {
                const Pt p = onArc(t);
                polygonPath(cr,
                            {{p.x - 34, p.y - 6}, {p.x + (t < 0.5 ? -6 : 6), p.y + 62}, {p.x + 34, p.y - 6}});
                fillStroke(cr, pal::ink.lighter(0.2), pal::ink, 3);
                polygonPath(cr,
                            {{p.x - 18, p.y + 2}, {p.x + (t < 0.5 ? -5 : 5), p.y + 40}, {p.x + 18, p.y + 2}});
                fillOnly(cr, pal::pink);
            }
            break;
        }
    }
}

// Both ears get the same picture, not a mirrored one. Each design hangs from a small gold stud,
// with lengths measured down from the lobe point.
void drawEarrings(Canvas& c, int n) {
    c.sceneSpace(388, 476);
    cairo_t* cr = c.cr();
    for (const Pt& l : {kLeftLobe, kRightLobe}) {
        const double x = l.x, y = l.y;
        circlePath(cr, x, y, 7);
        fillStroke(cr, pal::gold, pal::gold.darker(0.6), 2);
        // Draws the link from the lobe down. The pendants overlap its end slightly so that they
        // look attached: the pearl in case 1 is centred 42 down with radius 13, so it begins at 29
        // on a chain of 30.
        auto chain = [&](double len) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - len);
            strokeOnly(cr, pal::gold.darker(0.8), 3);
        };
        switch (n % 11) {
            case 0:
                // Larger than the shared stud of radius 7, so it covers it completely.
                circlePath(cr, x, y, 10);
                fillStroke(cr, pal::sky, pal::blue, 2);
                break;
            case 1:
                chain(30);
                circlePath(cr, x, y - 42, 13);
                fillStroke(cr, pal::cream, pal::grey, 2);
                break;
            case 2:
                // The centre is one radius below the lobe, so the hoop passes through it and needs
                // no chain. The second, thinner stroke leaves a dark rim of 1.5 on each side.
                circlePath(cr, x, y - 24, 24);
                strokeOnly(cr, pal::gold.darker(0.7), 8);
                circlePath(cr, x, y - 24, 24);
                strokeOnly(cr, pal::gold, 5);
                break;
            case 3:
                chain(24);
                heartPath(cr, x, y - 44, 40);
                fillStroke(cr, pal::rose, pal::berry, 2.5);
                break;
            case 4:
                chain(24);
                starPath(cr, x, y - 44, 22, 9, 5);
                fillStroke(cr, pal::gold, pal::gold.darker(0.6), 2.5);
                break;
            case 5:
                chain(20);
                polygonPath(cr, {{x, y - 20}, {x + 12, y - 50}, {x, y - 96}, {x - 12, y - 50}});
                fillStroke(cr, pal::sky.lighter(0.3), pal::blue, 2.5);
                break;
            case 6:
                for (int k = 0; k < 5; ++k)
                    circlePath(cr, x + 10 * std::cos(k * 1.256), y - 20 + 10 * std::sin(k * 1.256), 9);
                fillStroke(cr, pal::lavender, pal::violet, 2);
                circlePath(cr, x, y - 20, 5);
                fillOnly(cr, pal::gold);
                break;
            case 7:
                circlePath(cr, x, y - 40, 40);
                strokeOnly(cr, pal::rose.darker(0.8), 7);
                circlePath(cr, x, y - 40, 40);
                strokeOnly(cr, pal::pink, 4);
                break;
            case 8:
                chain(16);
                polygonPath(cr, {{x - 6, y - 16}, {x + 6, y - 16}, {x + 16, y - 90}, {x - 16, y - 90}});
                fillStroke(cr, pal::violet, pal::violet.darker(0.6), 2);
                break;
            case 9:
                chain(22);
                cairo_new_sub_path(cr);
                // The long outer arc is closed by a smaller one whose centre is 10 further right,
                // run backwards, which leaves a crescent open to the right.
                cairo_arc(cr, x, y - 46, 22, M_PI * 0.3, M_PI * 1.7);
                cairo_arc_negative(cr, x + 10, y - 46, 17, M_PI * 1.6, M_PI * 0.4);
                cairo_close_path(cr);
                fillStroke(cr, pal::gold, pal::gold.darker(0.6), 2);
                break;
            case 10:
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x - 4, y - 30, x - 16, y - 40, x - 18, y - 56);
                cairo_move_to(cr, x, y);
                cairo_curve_to(cr, x + 4, y - 30, x + 16, y - 40, x + 18, y - 56);
                strokeOnly(cr, pal::leaf.darker(0.7), 3);
                // The cherries come after the stems and begin at 53 down, so they cover the stem
                // ends at 56.
                circlePath(cr, x - 18, y - 66, 13);
                circlePath(cr, x + 18, y - 66, 13);
                fillStroke(cr, rgb(226, 40, 60), pal::berry, 2);
                break;
        }
    }
}

}  // namespace

// Stands outside the unnamed namespaces so that other sources can link to it and use the same lip
// colours. It returns a reference into the table, which lasts as long as the program. n must not
// be negative, since % would then give a negative index.
const Rgb& lipColour(int n) { return kLipColours[n % 11]; }

namespace {

void drawGirlBody(Canvas& c, int) {
    c.sceneSpace(390, 248);
    cairo_t* cr = c.cr();
    // neck and shoulders
    const std::vector<Pt> shoulders{{340, 440},  {436, 440}, {444, 270}, {560, 220}, {700, 150}, {760, 0},
                                    {780, -140}, {0, -140},  {16, 0},    {76, 150},  {216, 220}, {332, 270}};
    smoothClosedPath(cr, shoulders);
    fillLinear(cr, 0, 440, 0, -140, pal::skin, pal::skinShade);
    smoothClosedPath(cr, shoulders);
    strokeOnly(cr, kSkinLine, 3);
    // collarbones
    smoothOpenPath(cr, {{300, 230}, {340, 220}, {374, 226}});
    smoothOpenPath(cr, {{476, 230}, {436, 220}, {402, 226}});
    strokeOnly(cr, kSkinLine, 3);
    // a pink off-shoulder top
    smoothClosedPath(cr, {{70, 140}, {250, 170}, {388, 140}, {526, 170}, {706, 140}, {770, -140}, {6, -140}});
    fillStroke(cr, pal::pink, pal::rose, 4);
    smoothOpenPath(cr, {{70, 140}, {250, 170}, {388, 140}, {526, 170}, {706, 140}});
    strokeOnly(cr, pal::white, 10);
    for (int i = 0; i < 5; ++i) {
        heartPath(cr, 180 + i * 105, 40 - (i % 2) * 40, 26);
        fillOnly(cr, pal::white.withAlpha(0.5));
    }
}

void drawGirlWhites(Canvas& c, int) {
    c.sceneSpace(389, 578);
    cairo_t* cr = c.cr();
    for (const Pt& e : {kLeftEye, kRightEye}) {
        // Larger than the opening by 10 each way (68 by 40 against 58 by 30), so the white fills
        // the hole in the face to its rim, and the face covers the rest.
        ellipsePath(cr, e.x, e.y, 68, 40);
        fillRadial(cr, e.x, e.y - 10, 70, pal::white, rgb(226, 222, 236));
    }
}

void drawGirlLashes(Canvas& c, int) {
    c.sceneSpace(389, 586);
    upperLashes(c.cr(), 5, 14, pal::ink);
}

void drawGirlLipcolour(Canvas& c, int n) {
    drawLips(c);
    // Runs after the lips are finished, so their outline and highlight take the tint as well.
    // Entry 0 is white, which leaves a multiplied colour as it was.
    multiplyPixels(c.surface(), kLipColours[n % 11]);
}

void drawGirlBlushes(Canvas& c, int n) {
    c.sceneSpace(396, 452);
    cairo_t* cr = c.cr();
    const Rgb col = kBlushColours[n % 11];
    for (const Pt& p : {kLeftCheek, kRightCheek}) {
        ellipsePath(cr, p.x, p.y, 58 + (n % 3) * 6, 32);
        // The colour fades to nothing at a radius of 60, giving a soft cheek; variant 0 is much
        // fainter than the others.
        fillRadial(cr, p.x, p.y, 60, col.withAlpha(n == 0 ? 0.25 : 0.7), col.withAlpha(0));
        // Variants 2, 6 and 10 get three short slanted strokes on each cheek as well.
        if (n % 4 == 2)
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, p.x + k * 16 - 6, p.y - 8);
                cairo_line_to(cr, p.x + k * 16 + 6, p.y + 8);
                strokeOnly(cr, col.darker(0.8).withAlpha(0.6), 3);
            }
    }
}

void drawGirlBrows(Canvas& c, int n) {
    c.sceneSpace(389, 595);
    cairo_t* cr = c.cr();
    const Rgb browColours[] = {rgb(110, 70, 50), rgb(60, 40, 36),  rgb(150, 100, 60), rgb(90, 60, 90),
                               rgb(40, 30, 30),  rgb(130, 80, 50), rgb(170, 120, 80), rgb(80, 50, 40),
                               rgb(120, 60, 80), rgb(70, 60, 60),  rgb(150, 70, 40)};
    const Rgb bc = browColours[n % 11];
    // Weight, lift and the lashes below cycle with different periods, so neighbouring variants
    // differ in several ways. n = 7 gives a brow 15.5 thick, lifted by 4, with lashes of weight 5
    // and flick 18.
    const double weight = 8 + (n % 4) * 2.5, lift = (n % 3) * 4;
    for (const Pt& e : {kLeftEye, kRightEye}) {
        smoothOpenPath(cr, browLine(e, lift));
        strokeOnly(cr, bc, weight);
    }
    upperLashes(cr, 4 + (n % 3), 10 + (n % 5) * 4, pal::ink);
}

void drawGirlEyeshadow(Canvas& c, int n) {
    c.sceneSpace(388, 602);
    cairo_t* cr = c.cr();
    const Rgb col = kShadowColours[n % 11];
    for (const Pt& e : {kLeftEye, kRightEye}) {
        cairo_save(cr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, e.x - 62, e.y + 2);
        // A crescent over the eye: at its middle the outer edge is about 47.5 above the eye's
        // centre and the inner one about 31, just clear of the opening, whose top is near 29.6.
        // The colour is strongest at the lid and fades upwards.
        cairo_curve_to(cr, e.x - 40, e.y + 62, e.x + 40, e.y + 62, e.x + 64, e.y + 6);
        cairo_curve_to(cr, e.x + 30, e.y + 40, e.x - 30, e.y + 40, e.x - 62, e.y + 2);
        cairo_close_path(cr);
        fillLinear(cr, 0, e.y + 55, 0, e.y + 20, col.withAlpha(0.2), col.withAlpha(n == 0 ? 0.3 : 0.85));
        cairo_restore(cr);
    }
}

void drawGirlBeautyspot(Canvas& c, int) {
    c.sceneSpace(393, 463);
    circlePath(c.cr(), 452, 428, 5.5);
    fillOnly(c.cr(), rgb(90, 50, 40));
}

void drawGirlTowel(Canvas& c, int) {
    c.sceneSpace(397, 767);
    cairo_t* cr = c.cr();
    const std::vector<Pt> turban = {{170, 600}, {160, 760}, {230, 900}, {390, 962}, {560, 900}, {632, 760},
                                    {610, 600}, {580, 640}, {500, 742}, {388, 768}, {276, 742}, {200, 640}};
    smoothClosedPath(cr, turban);
    fillStroke(cr, pal::mint, pal::mint.darker(0.6), 4);
    for (int i = 0; i < 3; ++i) {
        // The .0 matters: inside braces a computed int may not narrow to a double, so the sums
        // have to be double already.
        smoothOpenPath(
            cr, {{220.0 + i * 40, 700.0 + i * 40}, {380, 820.0 + i * 40}, {580.0 - i * 20, 880.0 - i * 30}});
        strokeOnly(cr, pal::mint.darker(0.75), 4);
    }
    // The white hem follows the last five points of turban in reverse, so the two lists must be
    // kept in step.
    smoothOpenPath(cr, {{200, 640}, {276, 742}, {388, 768}, {500, 742}, {580, 640}});
    strokeOnly(cr, pal::white, 10);
}

}  // namespace

void registerGirl(Registry& r) {
    r.add("girl.body", drawGirlBody);
    r.add("girl.whites", drawGirlWhites);
    r.add("girl.eyeballs", [](Canvas& c, int) { drawIrises(c, kOwnIris); });
    // The one wrap by ten here, as the iris table has ten entries.
    r.add("girl.eyecolour", [](Canvas& c, int n) { drawIrises(c, kIrisColours[n % 10]); });
    r.add("girl.face", [](Canvas& c, int) { drawFace(c); });
    for (int f = 1; f <= 4; ++f) {
        // Frame 1 is fully shut and frame 4 fully open, so playing 1 to 4 opens the eyes. The
        // value is copied into the lambda because this array lasts for a single turn of the loop.
        const double closed[] = {1.0, 0.66, 0.33, 0.0};
        r.add("girl.blink" + std::to_string(f), [v = closed[f - 1]](Canvas& c, int) { drawLids(c, v); });
    }
    r.add("girl.lashes", drawGirlLashes);
    r.add("girl.lips", [](Canvas& c, int) { drawLips(c); });
    r.add("girl.lipcolour", drawGirlLipcolour);
    r.add("girl.hair", drawHair);
    r.add("girl.headpiece", drawHeadpiece);
    r.add("girl.earrings", drawEarrings);
    r.add("girl.blushes", drawGirlBlushes);
    r.add("girl.brows", drawGirlBrows);
    r.add("girl.eyeshadow", drawGirlEyeshadow);
    r.add("girl.beautyspot", drawGirlBeautyspot);
    r.add("girl.towel", drawGirlTowel);
}

}  // namespace assetgen
