// Splash, main menu and level select.
#include <cmath>

#include "icons.h"
#include "people.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

namespace {

// A translucent copy 4 lower acts as a shadow. Its outline is a little wider, 11 against 8.8 at
// size 110, so it shows around the white edge of the main text.
void title(cairo_t* cr, double x, double y, double size) {
    drawText(cr, "Roselune", x, y - 4, size, pal::berry.withAlpha(0.5), pal::berry.withAlpha(0.5),
             size * 0.1);
    drawText(cr, "Roselune", x, y, size, pal::rose, pal::white, size * 0.08);
}

// The "Levels" title on its ribbon, centred on (x, y).
void levelsRibbon(cairo_t* cr, double x, double y, double width = 436) {
    // The shape is centred by starting half its width and height back; a radius of 50 on a height
    // of 110 makes the ends almost round.
    roundRectPath(cr, x - width / 2, y - 55, width, 110, 50);
    fillStroke(cr, pal::rose, pal::white, 6);
    drawText(cr, "Levels", x, y, 52, pal::white, pal::berry, 2);
}

void couple(cairo_t* cr, double x, double y, double s) {
    // the boy on the left, the girl on the right, holding hands; (x, y) the feet's middle
    constexpr double apart = 80;  // each one's middle from (x, y), unscaled
    const double boy = x - apart * s, girl = x + apart * s;
    for (double d : {-1.0, 1.0}) {
        roundRectPath(cr, boy + d * 22 * s - 14 * s, y, 28 * s, 170 * s, 12 * s);
        fillStroke(cr, pal::navy, pal::ink, 3);
    }
    people::torso(cr, boy, y + 380 * s, 150 * s, 220 * s, people::kBoyShirt);
    people::boyHead(cr, boy, y + 440 * s, 62 * s);
    polygonPath(cr, {{girl - 40 * s, y + 380 * s},
                     {girl + 40 * s, y + 380 * s},
                     {girl + 110 * s, y + 20 * s},
                     {girl - 110 * s, y + 20 * s}});
    fillStroke(cr, pal::pink, pal::rose, 3);
    people::girlHead(cr, girl, y + 440 * s, 60 * s);
    cairo_move_to(cr, x - 30 * s, y + 330 * s);
    cairo_curve_to(cr, x - 10 * s, y + 260 * s, x + 10 * s, y + 260 * s, x + 30 * s, y + 330 * s);
    strokeOnly(cr, pal::skin.darker(0.9), 18 * s);
    heartPath(cr, x, y + 560 * s, 70 * s);
    fillStroke(cr, pal::rose, pal::white, 3);
}

void levelPicture(cairo_t* cr, int n, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    cairo_rectangle(cr, 0, 0, w, h);
    const Rgb skies[] = {pal::night,
                         pal::lavender,
                         pal::mint,
                         pal::peach,
                         pal::pink,
                         pal::pink.lighter(0.4),
                         pal::berry.darker(0.7)};
    fillLinear(cr, 0, h, 0, 0, skies[(n - 1) % 7], skies[(n - 1) % 7].lighter(0.4));
    switch ((n - 1) % 7) {
        case 0: {  // night: the house, the girl at her window, the boy on the rope
            for (int i = 0; i < 14; ++i)
                twinkle(cr, std::fmod(i * 83.0, w), 200 + std::fmod(i * 47.0, 130), 4 + i % 3,
                        pal::white.withAlpha(0.8));
            ellipsePath(cr, w - 70, h - 64, 32, 40);
            fillOnly(cr, rgb(255, 240, 190));
            cairo_rectangle(cr, 0, 0, w, 46);
            fillLinear(cr, 0, 46, 0, 0, pal::leaf.lighter(0.2), pal::leaf.darker(0.85));
            cairo_rectangle(cr, cx - 140, 40, 280, 214);
            fillStroke(cr, pal::pink.lighter(0.45), pal::ink, 3);
            polygonPath(cr, {{cx - 166, 250}, {cx, 334}, {cx + 166, 250}});
            fillStroke(cr, pal::rose, pal::ink, 3);
            roundRectPath(cr, cx - 70, 142, 140, 92, 8);
            fillStroke(cr, rgb(255, 230, 160), pal::ink, 3);
            people::girlHead(cr, cx - 22, 196, 22);
            cairo_move_to(cr, cx - 70, 152);
            cairo_line_to(cr, cx + 70, 152);
            for (int i = -3; i <= 3; ++i) {
                cairo_move_to(cr, cx + i * 20, 152);
                cairo_line_to(cr, cx + i * 20, 142);
            }
            strokeOnly(cr, pal::white, 5);
            roundRectPath(cr, cx - 122, 40, 44, 76, 6);
            fillStroke(cr, pal::wood, pal::ink, 3);
            cairo_move_to(cr, cx + 34, 150);
            cairo_line_to(cr, cx + 34, 48);
            strokeOnly(cr, pal::wood.darker(), 6);
            roundRectPath(cr, cx + 22, 60, 24, 44, 8);  // the boy's back and legs, hands on the rope
            fillStroke(cr, people::kBoyShirt, pal::ink, 2.5);
            people::boyHead(cr, cx + 34, 116, 17, true);
            for (double dy : {128.0, 100.0}) {
                circlePath(cr, cx + 34, dy, 6);
                fillStroke(cr, pal::skin, people::kSkinLine, 2);
            }
            heartPath(cr, cx + 100, 200, 40);
            fillStroke(cr, pal::rose, pal::white, 3);
            break;
        }
        case 1:  // a phone chat
            roundRectPath(cr, cx - 80, 30, 160, 280, 24);
            fillStroke(cr, pal::ink, pal::ink, 3);
            roundRectPath(cr, cx - 66, 60, 132, 220, 10);
            fillOnly(cr, pal::white);
            roundRectPath(cr, cx - 56, 200, 90, 40, 14);
            fillOnly(cr, pal::pink);
            roundRectPath(cr, cx - 30, 140, 86, 40, 14);
            fillOnly(cr, pal::sky);
            heartPath(cr, cx + 140, cy + 40, 80);
            fillOnly(cr, pal::rose);
            break;
        case 2:  // spa
            people::girlHead(cr, cx, cy, 90);
            for (double s : {-1.0, 1.0}) {
                circlePath(cr, cx + s * 32, cy + 4, 26);
                fillStroke(cr, rgb(200, 240, 170), pal::leaf, 4);
            }
            break;
        case 3:  // makeup
            icons::lipstick(cr, cx - 120, cy, 160);
            icons::palette(cr, cx + 60, cy, 200);
            icons::blushBrush(cr, cx + 190, cy, 120);
            break;
        case 4:  // dresses
            for (int i = -1; i <= 1; ++i) icons::dressOnHanger(cr, cx + i * 150, cy, 180);
            break;
        case 5:  // greeting card
            roundRectPath(cr, cx - 110, 30, 220, 280, 16);
            fillStroke(cr, pal::white, pal::rose, 6);
            icons::rose(cr, cx, cy + 20, 180, rgb(220, 30, 60));
            break;
        case 6:  // dinner
            ellipsePath(cr, cx, 60, 240, 50);
            fillStroke(cr, pal::white, pal::ink, 3);
            people::boyHead(cr, cx - 120, 200, 60);
            people::girlHead(cr, cx + 120, 200, 58);
            heartPath(cr, cx, 220, 70);
            fillOnly(cr, pal::rose);
            break;
    }
}

void drawMenuSplash(Canvas& c, int) {
    scenery::begin(c);
    cairo_t* cr = c.cr();
    const scenery::Shown s = scenery::shown(c);
    scenery::wall(cr, s, pal::pink.lighter(0.3), pal::peach.lighter(0.4));
    // The heart and the title fill the middle; a row of roses runs along the foot.
    const double cx = (s.x0 + s.x1) / 2, heartY = c.wide() ? 410 : 560, heart = c.wide() ? 300 : 380;
    const double glow = c.wide() ? 260 : 330;
    // The circle and the gradient share one radius, and the gradient is fully clear there, so the
    // glow ends without a visible edge.
    circlePath(cr, cx, heartY, glow);
    fillRadial(cr, cx, heartY, glow, pal::white.withAlpha(0.7), pal::white.withAlpha(0));
    heartPath(cr, cx, heartY, heart);
    fillStroke(cr, pal::rose, pal::white, 10);
    title(cr, cx, c.wide() ? 668 : 860, 110);
    // With a step of 132 the wide row runs from -36 to 1020 and the tall one from 120 to 648. Odd
    // roses are pink and stand 40 higher.
    const int roses = c.wide() ? 9 : 5;
    const double first = c.wide() ? -36 : 120;
    for (int i = 0; i < roses; ++i)
        icons::rose(cr, first + i * 132, 120 + (i % 2) * 40, 200, i % 2 ? pal::pink : rgb(220, 30, 60));
}

void drawMenuBackground(Canvas& c, int) {
    scenery::begin(c);
    cairo_t* cr = c.cr();
    const scenery::Shown s = scenery::shown(c);
    scenery::wall(cr, s, pal::violet.darker(0.9), pal::peach);
    // Hearts float in the sky above the couple; the lawn with its roses runs along the foot.
    const int hearts = c.wide() ? 18 : 12;
    const double skyFrom = c.wide() ? 430 : 700, skyHeight = c.wide() ? 320 : 420;
    // Remainders spread the hearts the same way on every run. i % 3 * 10 is read from the left, so
    // sizes cycle through 24, 34 and 44; on the tall canvas heart 3 sits at y = 700 + 267 = 967.
    for (int i = 0; i < hearts; ++i) {
        heartPath(cr, s.x0 + std::fmod(i * 131.0, s.x1 - s.x0 - 28) + 20,
                  skyFrom + std::fmod(i * 89.0, skyHeight), 24 + i % 3 * 10);
        fillOnly(cr, pal::pink.withAlpha(0.5));
    }
    // The lawn reaches down to -140, and the gradient has the same two ends as the band.
    scenery::band(cr, s, -140, 140);
    fillLinear(cr, 0, 140, 0, -140, pal::leaf.lighter(0.2), pal::leaf.darker(0.85));
    const int roses = c.wide() ? 13 : 8;
    for (int i = 0; i < roses; ++i)
        icons::rose(cr, s.x0 + 40 + i * 100, 130 + (i % 2) * 20, 120, i % 2 ? pal::pink : pal::rose);
}

void drawMenuCharacters(Canvas& c, int) {
    // The game stands the play button and its rays (radius 160) right of the picture's middle, at
    // (388, 204) of it: the couple stands left of them, clear of the side buttons at its left edge.
    c.localSpace();
    couple(c.cr(), 141, 20, 0.8);
}

void drawMenuTitle(Canvas& c, int) {
    c.localSpace();
    title(c.cr(), 230, 78, 96);
}

void drawMenuTitleshine(Canvas& c, int) {
    // The game places the shine's centre 143 points below the title's lower edge, so the band
    // is drawn in the image's top quarter (the title's height, 150 points, and a little more),
    // where it crosses the letters; the rest stays clear.
    c.localSpace();
    cairo_t* cr = c.cr();
    const double w = c.width(), top = c.height(), bottom = top - 170;
    // A slanted band, 0.35 w wide at both ends, that leans to the right as it rises.
    polygonPath(cr, {{w * 0.1, bottom}, {w * 0.45, bottom}, {w * 0.9, top}, {w * 0.55, top}});
    // The gradient runs sideways over the band's full extent. Halfway up, the band is centred on w
    // * 0.5, where the white is strongest; towards its lower left and upper right corners it fades
    // to nothing.
    cairo_pattern_t* glint = cairo_pattern_create_linear(w * 0.1, 0, w * 0.9, 0);
    cairo_pattern_add_color_stop_rgba(glint, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(glint, 0.5, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(glint, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, glint);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so this one must be dropped here or
    // the pattern would leak.
    cairo_pattern_destroy(glint);
}

void drawMenuPlay(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    badge(cr, 85, 85, 80, pal::rose);
    // The corners' mean x is (64 + 64 + 128) / 3, about 85, so the triangle's weight sits on the
    // badge's centre although its box does not.
    polygonPath(cr, {{64, 45}, {64, 125}, {128, 85}});
    fillStroke(cr, pal::white, pal::berry, 3);
}

void drawMenuPlayray(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, one every 30 degrees. Each is 0.26 radians wide out of a step of 0.52, so
        // rays and gaps are about equal.
        const double a = i * M_PI / 6;
        polygonPath(cr, {{160, 160},
                         {160 + 160 * std::cos(a - 0.13), 160 + 160 * std::sin(a - 0.13)},
                         {160 + 160 * std::cos(a + 0.13), 160 + 160 * std::sin(a + 0.13)}});
        fillOnly(cr, pal::gold.withAlpha(0.75));
    }
}

void drawMenuPlaysign(Canvas& c, int) {
    c.localSpace();
    for (int i = 0; i < 25; ++i) {
        // Five columns and five rows of 64 by 64 cells with a heart in the middle of each: i = 7
        // is column 2, row 1, at (160, 96).
        heartPath(c.cr(), 32 + (i % 5) * 64, 32 + (i / 5) * 64, 26);
        fillOnly(c.cr(), pal::white.withAlpha(0.6));
    }
}

// Shares the "Levels" ribbon with drawLevelsFrame: this one draws it on the wide canvas, the frame
// on the tall one, so it appears once in either layout.
void drawLevelsBackground(Canvas& c, int) {
    scenery::begin(c);
    cairo_t* cr = c.cr();
    const scenery::Shown s = scenery::shown(c);
    scenery::wall(cr, s, pal::lavender.lighter(0.3), pal::pink.lighter(0.5));
    scenery::heartsPattern(cr, pal::white.withAlpha(0.4), s.y0 + 28, s.y1 - 2, 110, s.x0, s.x1 + 32);
    if (c.wide())
        levelsRibbon(cr, 957, 620, 340);  // right of the frame; on the tall canvas the frame carries it
}

void drawLevelsFrame(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // A frame whose window is centred on the level picture's place (378,436), with the number plate below.
    const double wx = 378, wy = 436, ww = 540, wh = 320;
    // Board and window go into one path. Under the even-odd rule the doubly enclosed window stays
    // unpainted, a hole through which the level picture can show.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The frame stands at canvas height 512 whatever the canvas, so on the wide canvas, 768
    // high, its board ends lower, below the canvas's top edge.
    roundRectPath(cr, 40, 120, 676, c.wide() ? 564 : 660, 50);
    roundRectPath(cr, wx - ww / 2, wy - wh / 2, ww, wh, 24);
    fillStroke(cr, pal::cream, pal::rose, 10);
    // The fill rule is lasting context state, so it is set back before the later shapes. The
    // window's outline is then laid again to put gold over the rose edge that fillStroke gave it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundRectPath(cr, wx - ww / 2, wy - wh / 2, ww, wh, 24);
    strokeOnly(cr, pal::gold, 8);
    roundRectPath(cr, 270, 160, 260, 96, 44);  // number plate
    fillStroke(cr, pal::pink, pal::white, 5);
    if (c.wide()) return;  // the top of the tall frame would stand above the wide canvas
    // The ribbon spans 700 to 810 and so straddles the tall board's top edge at 780.
    levelsRibbon(cr, 378, 755);
    for (double x : {90.0, 666.0}) {
        heartPath(cr, x, 740, 60);
        fillStroke(cr, pal::rose, pal::white, 3);
    }
}

void drawLevelsPicture(Canvas& c, int n) {
    c.localSpace();
    levelPicture(c.cr(), n, c.width(), c.height());
}

void drawLevelsNumber(Canvas& c, int n) {
    c.localSpace();
    drawText(c.cr(), "Level " + std::to_string(n), c.width() / 2.0, c.height() / 2.0, 52, pal::white,
             pal::berry, 3);
}

}  // namespace

// The drawing functions are local to this file, so these entries are how other code reaches them.
// They all take a canvas and a number because add is given one kind of function; those that draw a
// single picture leave the number unnamed.
void registerMenus(Registry& r) {
    r.add("menu.splash", drawMenuSplash);
    r.add("menu.background", drawMenuBackground);
    r.add("menu.characters", drawMenuCharacters);
    r.add("menu.title", drawMenuTitle);
    r.add("menu.titleshine", drawMenuTitleshine);
    r.add("menu.play", drawMenuPlay);
    r.add("menu.playray", drawMenuPlayray);
    r.add("menu.playsign", drawMenuPlaysign);
    r.add("levels.background", drawLevelsBackground);
    r.add("levels.frame", drawLevelsFrame);
    r.add("levels.picture", drawLevelsPicture);
    r.add("levels.number", drawLevelsNumber);
}

}  // namespace assetgen
