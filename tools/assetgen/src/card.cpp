// The card maker: craft table, card bases, frames, roses, stickers, greeting texts and tools.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "icons.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

namespace {

void drawCardBackground(Canvas& c, int) {
    scenery::begin(c);
    cairo_t* cr = c.cr();
    const scenery::Shown s = scenery::shown(c);
    scenery::wall(cr, s, pal::pink.lighter(0.7), pal::pink.lighter(0.5));
    const double w = s.x1 - s.x0, h = s.y1 - s.y0;
    // Stripes are half as wide as their spacing, here and in the rows below; where the two
    // translucent sets cross, the pink deepens into the checks.
    for (int i = 0; i * 34.0 < w + 48; ++i) {  // the gingham's stripes
        cairo_rectangle(cr, s.x0 + i * 34.0, s.y0, 17, h);
        fillOnly(cr, pal::pink.withAlpha(0.25));
    }
    for (int i = 0; i * 54.0 < h; ++i) {
        cairo_rectangle(cr, s.x0, s.y0 + i * 54.0, w, 27);
        fillOnly(cr, pal::pink.withAlpha(0.18));
    }
    // Paper hearts above the card, or on both sides of it on the wide canvas.
    for (int i = 0; i < (c.wide() ? 16 : 10); ++i) {
        // Multiples wrapped by fmod scatter the hearts but give the same picture on every run. On
        // the wide canvas odd hearts fall in x 700 to 1130 and even ones in -110 to 80: i = 1
        // gives 857, i = 2 gives 12.
        const double x = c.wide()
                             ? (i % 2 ? 700 + std::fmod(i * 157.0, 430) : -110 + std::fmod(i * 61.0, 190))
                             : 40 + std::fmod(i * 157.0, 700);
        const double y = c.wide() ? 200 + std::fmod(i * 113.0, 540) : 900 + std::fmod(i * 71.0, 230);
        heartPath(cr, x, y, 30);
        fillStroke(cr, i % 2 ? pal::rose : pal::white, pal::rose.darker(), 2);
    }
}

void drawCardBase(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const Rgb base[] = {pal::pink.lighter(0.3), pal::cream, pal::lavender.lighter(0.3),
                        pal::sky.lighter(0.3)};
    // Numbers start at 1 and repeat after four, so 5 looks like 1. A number below 1 would give a
    // negative index.
    const int k = (n - 1) % 4;
    // The shadow is the card's own shape moved 4 right and 8 down, painted first so that only its
    // edge shows.
    roundRectPath(cr, 14, 6, 540, 680, 26);
    fillOnly(cr, pal::ink.withAlpha(0.2));
    roundRectPath(cr, 10, 14, 540, 680, 26);
    fillStroke(cr, base[k], pal::white, 6);
    // The clip keeps the pattern inside the rounded corners, and only the restore at the end lifts
    // it.
    cairo_save(cr);
    roundRectPath(cr, 10, 14, 540, 680, 26);
    cairo_clip(cr);
    for (int i = 0; i < 60; ++i) {
        // Eight marks to a row, with odd rows shifted by half a step: i = 9 lands at (135, 130).
        // Marks past the card's edge are clipped. Styles 0 and 3 draw nothing in this loop.
        const double x = 30 + (i % 8) * 70 + (i / 8 % 2) * 35, y = 40 + (i / 8) * 90;
        if (k == 1) {
            heartPath(cr, x, y, 22);
            fillOnly(cr, pal::pink.withAlpha(0.5));
        }
        if (k == 2) {
            circlePath(cr, x, y, 8);
            fillOnly(cr, pal::white.withAlpha(0.7));
        }
    }
    if (k == 3) {
        // Each line leans 400 across while rising 700. Starting at -300 lets the slanted stripes
        // reach the upper left corner too.
        for (int i = 0; i < 24; ++i) {
            cairo_move_to(cr, i * 40.0 - 300, 0);
            cairo_line_to(cr, i * 40.0 + 100, 700);
        }
        strokeOnly(cr, pal::white.withAlpha(0.5), 10);
    }
    if (k == 0) {
        // The white fades to nothing exactly at the circle's edge, so the glow shows no rim.
        circlePath(cr, 280, 350, 260);
        fillRadial(cr, 280, 350, 260, pal::white.withAlpha(0.6), pal::white.withAlpha(0));
    }
    cairo_restore(cr);
}

void drawCardFrame(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const int k = (n - 1) % 4;
    // Both rectangles run in the same direction, so only the even-odd rule leaves the inner one
    // open as the window of the frame.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRectPath(cr, 10, 14, 540, 680, 26);
    roundRectPath(cr, 50, 54, 460, 600, 16);
    const Rgb col[] = {pal::gold, pal::rose, pal::leaf.lighter(0.3), pal::violet};
    fillStroke(cr, col[k], col[k].darker(0.6), 3);
    // Back to the default rule, or the overlapping petals drawn below would get holes where they
    // cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < 28; ++i) {
        // Walks round the frame from the lower left corner, seven ornaments to a side. The whole
        // part of t picks the side and the fraction the place along it: i = 10 gives side 1 and u
        // of about 0.43, which is (530, 308).
        const double t = i / 28.0 * 4;
        const int side = int(t);
        const double u = t - side;
        const double x = side == 0 ? 30 + u * 500 : side == 1 ? 530 : side == 2 ? 530 - u * 500 : 30;
        const double y = side == 0 ? 34 : side == 1 ? 34 + u * 640 : side == 2 ? 674 : 674 - u * 640;
        switch (k) {
            case 0:
                circlePath(cr, x, y, 9);
                fillStroke(cr, pal::white, pal::gold.darker(0.7), 2);
                break;
            case 1:
                heartPath(cr, x, y, 30);
                fillStroke(cr, pal::white, pal::berry, 2);
                break;
            case 2:
                // The step of 1.256 is about a fifth of a full turn. The five circles gather in
                // one path, so a single call paints the whole flower.
                for (int p = 0; p < 5; ++p)
                    circlePath(cr, x + 8 * std::cos(p * 1.256), y + 8 * std::sin(p * 1.256), 7);
                fillStroke(cr, i % 2 ? pal::pink : pal::white, pal::rose, 1.5);
                break;
            case 3:
                starPath(cr, x, y, 12, 5, 5);
                fillOnly(cr, pal::white);
                break;
        }
    }
    if (k == 3) {  // a ribbon bow on top
        // Both triangles meet at (280, 674), the middle of the top bar, and are painted together
        // as one bow.
        polygonPath(cr, {{280, 674}, {220, 710}, {220, 640}});
        polygonPath(cr, {{280, 674}, {340, 710}, {340, 640}});
        fillStroke(cr, pal::rose, pal::berry, 3);
    }
}

void drawCardRose(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const int k = (n - 1) % 4;
    const Rgb col[] = {rgb(220, 30, 60), pal::pink, pal::cream, pal::rose};
    // The game stands this picture over the card's right edge: the card ends at x 114 of it and the
    // greeting's longest line at about x 22, so the flowers keep between the two.
    if (k < 3) {
        icons::rose(cr, 64, 150, 160, col[k]);
    } else {
        icons::rose(cr, 46, 140, 110, pal::rose);
        icons::rose(cr, 88, 150, 110, pal::pink);
        icons::rose(cr, 67, 175, 110, rgb(220, 30, 60));
        polygonPath(cr, {{36, 70}, {98, 70}, {76, 10}, {58, 10}});
        fillStroke(cr, pal::lavender, pal::violet, 3);
    }
}

void drawCardSticker(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    switch ((n - 1) % 4) {
        case 0:
            icons::hearts(cr, 130, 85, 170);
            break;
        case 1:  // teddy
            // The ears come before the head, which then hides their inner halves.
            for (double s : {-1.0, 1.0}) {
                circlePath(cr, 130 + s * 40, 130, 20);
                fillStroke(cr, pal::wood, pal::ink, 3);
            }
            circlePath(cr, 130, 95, 55);
            fillStroke(cr, pal::wood, pal::ink, 3);
            ellipsePath(cr, 130, 80, 22, 16);
            fillStroke(cr, pal::wood.lighter(0.4), pal::ink, 2);
            for (double s : {-1.0, 1.0}) {
                circlePath(cr, 130 + s * 20, 105, 5);
                fillOnly(cr, pal::ink);
            }
            heartPath(cr, 170, 40, 40);
            fillStroke(cr, pal::rose, pal::ink, 2);
            break;
        case 2:  // cupid's arrow through a heart
            heartPath(cr, 130, 85, 120);
            fillStroke(cr, pal::rose, pal::berry, 3);
            // Drawn over the finished heart, the shaft ends at (230, 130), which is also the tip
            // of the arrowhead.
            cairo_move_to(cr, 30, 40);
            cairo_line_to(cr, 230, 130);
            strokeOnly(cr, pal::wood.darker(), 6);
            polygonPath(cr, {{230, 130}, {206, 130}, {218, 110}});
            fillStroke(cr, pal::gold, pal::ink, 2);
            break;
        case 3:  // love letter
            cairo_rectangle(cr, 40, 30, 180, 110);
            fillStroke(cr, pal::white, pal::ink, 3);
            // The flap's closing edge runs along the top of the envelope, so the two outlines
            // coincide there.
            polygonPath(cr, {{40, 140}, {130, 80}, {220, 140}});
            strokeOnly(cr, pal::ink, 3);
            heartPath(cr, 130, 86, 40);
            fillStroke(cr, pal::rose, pal::berry, 2);
            break;
    }
}

void drawCardText(Canvas& c, int n) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // Dark berry letters with a white rim stand out on every card colour. Kept within 300 points of
    // the middle: the rose stands just right of the text on the card.
    const std::vector<std::vector<std::string>> texts = {
        {"Be My", "Valentine"}, {"Love You"}, {"Happy", "Valentine's Day"}, {"You & Me"}};
    const auto& lines = texts[(n - 1) % 4];
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // A single line may grow to size 66 and sits at the centre; two lines start from 50 and share
    // the height.
    if (lines.size() == 1) {
        drawText(cr, lines[0], cx, cy, fitTextSize(cr, lines[0], 300, 66), pal::berry, pal::white, 5);
        return;
    }
    double size = 50;
    // Both lines take the smaller fitting size so they match: if one fits at 50 and the other only
    // at 38, both are drawn at 38.
    for (const auto& l : lines) size = std::min(size, fitTextSize(cr, l, 300, 50));
    // y points up here, so adding 29 puts the first line on top, with 58 between the two centres.
    drawText(cr, lines[0], cx, cy + 29, size, pal::berry, pal::white, 5);
    drawText(cr, lines[1], cx, cy - 29, size, pal::berry, pal::white, 5);
}

}  // namespace

void registerCard(Registry& r) {
    r.add("card.background", drawCardBackground);
    r.add("card.base", drawCardBase);
    r.add("card.frame", drawCardFrame);
    r.add("card.rose", drawCardRose);
    r.add("card.sticker", drawCardSticker);
    r.add("card.text", drawCardText);
    const std::function<void(cairo_t*, double, double, double)> tools[] = {
        icons::palette, icons::frame, icons::hearts,
        [](cairo_t* cr, double x, double y, double s) {
            icons::rose(cr, x, y + s * 0.1, s, rgb(220, 30, 60));
        },
        icons::letterA};
    for (int k = 0; k < 5; ++k)
        r.add("card.tool" + std::to_string(k + 1), [draw = tools[k]](Canvas& c, int) {
            c.localSpace();
            circlePath(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 6);
            fillStroke(c.cr(), pal::white.withAlpha(0.92), pal::rose, 6);
            draw(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() * 0.66);
        });
}

}  // namespace assetgen
