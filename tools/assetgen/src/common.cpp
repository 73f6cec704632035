// Buttons, arrows, panels, popups and particle textures shared by every screen.
#include <cmath>

#include "registry.h"

namespace assetgen {

namespace {

// Every button: a glossy badge filling the image's height (the game shows each layer at the shape it is
// drawn, so round is drawn round), with a white icon drawn by `icon` in a space where the badge is the unit
// circle (y up).
template <typename Icon>
void button(Canvas& c, const Rgb& base, Icon icon) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double r = std::min(c.width(), c.height()) / 2.0 - 2;
    badge(cr, c.width() / 2.0, c.height() / 2.0, r, base);
    cairo_save(cr);
    cairo_translate(cr, c.width() / 2.0, c.height() / 2.0);
    cairo_scale(cr, r, r);
    icon(cr);
    cairo_restore(cr);
}

// Expects the caller to have built the icon's path, which may hold several separate shapes. The
// dark line goes first so that the white fill covers its inner half and leaves a thin rim outside;
// both use the same path, so the stroke must not clear it.
void whiteFill(cairo_t* cr) {
    strokePixels(cr, pal::ink.withAlpha(0.55), 3, true);
    fillOnly(cr, pal::white);
}

void speaker(cairo_t* cr) {
    polygonPath(cr, {{-0.55, -0.2}, {-0.3, -0.2}, {0.05, -0.5}, {0.05, 0.5}, {-0.3, 0.2}, {-0.55, 0.2}});
    whiteFill(cr);
}

// Built from back to front: shadow, body, rim, gloss, label. The shadow starts at y = 2 and the
// body at y = 6, so a 4-unit strip of shadow shows under the pill. Corner radii of half the height
// make the ends semicircles.
void pillButton(Canvas& c, const Rgb& base, const char* label) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 3, 2, w - 6, h - 6, (h - 6) / 2);
    fillOnly(cr, base.darker(0.6).withAlpha(0.4));
    roundRectPath(cr, 3, 6, w - 6, h - 8, (h - 8) / 2);
    fillLinear(cr, 0, h, 0, 0, base.lighter(0.3), base.darker(0.85));
    // The fill above used up the path, so the same shape is laid again for the rim; the two calls
    // must keep the same numbers.
    roundRectPath(cr, 3, 6, w - 6, h - 8, (h - 8) / 2);
    strokeOnly(cr, pal::white, 4);
    // The gloss covers 58 % to 78 % of the height, above the middle, and its radius is half its
    // own height so that it is a small pill too.
    roundRectPath(cr, 18, h * 0.58, w - 36, h * 0.2, h * 0.1);
    fillOnly(cr, pal::white.withAlpha(0.3));
    drawText(cr, label, w / 2, h / 2 + 2, h * 0.42, pal::white, base.darker(0.55), 2.5);
}

void drawButtonMenu(Canvas& c, int) {
    button(c, pal::rose, [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i)
            roundRectPath(cr, (i % 2 ? 0.06 : -0.46), (i / 2 ? 0.06 : -0.46), 0.4, 0.4, 0.1);
        // The loop gathers four squares into one path, with i % 2 choosing the column and i / 2
        // the row. They run from -0.46 to -0.06 and from 0.06 to 0.46, so the gaps are 0.12 wide
        // and centred.
        whiteFill(cr);
    });
}

void drawButtonNext(Canvas& c, int) {
    button(c, pal::leaf, [](cairo_t* cr) {
        // Each chevron is 0.38 wide: the first ends at x = 0.06 and the second starts at 0.08, so
        // they stay just apart.
        for (double dx : {-0.32, 0.08})
            polygonPath(cr, {{dx, 0.45}, {dx + 0.38, 0}, {dx, -0.45}, {dx, -0.2}, {dx + 0.15, 0}, {dx, 0.2}});
        whiteFill(cr);
    });
}

void drawButtonHome(Canvas& c, int) {
    button(c, pal::rose, [](cairo_t* cr) {
        polygonPath(cr, {{-0.55, 0.02},
                         {0, 0.52},
                         {0.55, 0.02},
                         {0.38, 0.02},
                         {0.38, -0.45},
                         {0.1, -0.45},
                         {0.1, -0.12},
                         {-0.1, -0.12},
                         {-0.1, -0.45},
                         {-0.38, -0.45},
                         {-0.38, 0.02}});
        whiteFill(cr);
    });
}

void drawButtonReplay(Canvas& c, int) {
    // A ring open at the top whose upper right end carries the arrowhead, pointing on round the
    // circle: a gap at the side with a head inside it would read as a letter.
    button(c, pal::orange, [](cairo_t* cr) {
        constexpr double head = 1.1, tail = head + 0.8 - 2 * M_PI, inner = 0.22, outer = 0.46;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, outer, tail, head);
        cairo_arc_negative(cr, 0, 0, inner, head, tail);
        cairo_close_path(cr);
        const double mid = (inner + outer) / 2, tip = head + 0.72;
        polygonPath(cr, {{0.04 * std::cos(head), 0.04 * std::sin(head)},
                         {0.66 * std::cos(head), 0.66 * std::sin(head)},
                         {mid * std::cos(tip), mid * std::sin(tip)}});
        whiteFill(cr);
    });
}

void drawButtonRight(Canvas& c, int) {
    button(c, pal::leaf, [](cairo_t* cr) {
        polygonPath(cr,
                    {{-0.5, 0.05}, {-0.3, 0.25}, {-0.12, 0.05}, {0.32, 0.5}, {0.52, 0.3}, {-0.12, -0.38}});
        whiteFill(cr);
    });
}

// Here the number is a switch, not a variant: 0 gives a grey badge with a cross, anything else a
// blue badge with sound waves.
void drawButtonSound(Canvas& c, int on) {
    button(c, on ? pal::blue : pal::grey, [on](cairo_t* cr) {
        // The speaker is moved left to make room for the waves or the cross; what follows is drawn
        // in the shifted space as well.
        cairo_translate(cr, -0.08, 0);
        speaker(cr);
        if (on) {
            for (double rr : {0.28, 0.5}) {
                cairo_new_sub_path(cr);
                // Both waves are centred on x = 0.05, the wide end of the speaker's cone, so they
                // seem to leave it.
                cairo_arc(cr, 0.05, 0, rr, -0.8, 0.8);
                strokePixels(cr, pal::white, 6);
            }
        } else {
            cairo_move_to(cr, 0.25, 0.25);
            cairo_line_to(cr, 0.65, -0.25);
            cairo_move_to(cr, 0.25, -0.25);
            cairo_line_to(cr, 0.65, 0.25);
            strokePixels(cr, pal::rose, 8);
        }
    });
}

void drawButtonMoreapps(Canvas& c, int) {
    button(c, pal::violet, [](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) circlePath(cr, (i % 2 ? 0.24 : -0.24), (i / 2 ? 0.24 : -0.24), 0.17);
        whiteFill(cr);
    });
}

void drawButtonShare(Canvas& c, int) {
    button(c, pal::sky.darker(0.85), [](cairo_t* cr) {
        // The links are stroked before the dots, so the dots cover the line ends.
        cairo_move_to(cr, -0.3, 0);
        cairo_line_to(cr, 0.3, 0.32);
        cairo_move_to(cr, -0.3, 0);
        cairo_line_to(cr, 0.3, -0.32);
        strokePixels(cr, pal::white, 6);
        circlePath(cr, -0.3, 0, 0.17);
        circlePath(cr, 0.3, 0.32, 0.17);
        circlePath(cr, 0.3, -0.32, 0.17);
        whiteFill(cr);
    });
}

void drawButtonArrow(Canvas& c, int) {
    button(c, pal::gold.darker(0.95), [](cairo_t* cr) {
        polygonPath(cr, {{-0.45, 0.18},
                         {0.02, 0.18},
                         {0.02, 0.45},
                         {0.52, 0},
                         {0.02, -0.45},
                         {0.02, -0.18},
                         {-0.45, -0.18}});
        whiteFill(cr);
    });
}

void drawPanelBottom(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The shape starts 40 below the image, which hides its lower edge and most of the lower
    // rounding, so the panel seems to rise from the foot. Its top is at h - 4, and the 8-wide
    // border centred there ends exactly at h.
    roundRectPath(cr, 4, -40, w - 8, h + 40 - 4, 46);
    fillLinear(cr, 0, h, 0, 0, pal::cream, pal::peach.lighter(0.5));
    roundRectPath(cr, 4, -40, w - 8, h + 40 - 4, 46);
    strokeOnly(cr, pal::pink.darker(0.9), 8);
    roundRectPath(cr, 22, -40, w - 44, h + 40 - 26, 34);
    const double dashes[] = {10, 10};
    cairo_set_dash(cr, dashes, 2, 0);
    strokeOnly(cr, pal::pink, 3);
    // The dash pattern stays in the cairo state, so it is cleared before anything else is stroked.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Hearts stand 101 apart from x = 80 and stop 60 short of the right side. A width of 768 gives
    // seven, the last at 686; a width of 140 or less gives none.
    for (int i = 0; 80 + i * 101 < w - 60; ++i) {
        heartPath(cr, 80 + i * 101, h - 14, 14);
        fillOnly(cr, pal::pink.withAlpha(0.7));
    }
}

void drawPopupExit(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRectPath(cr, 6, 6, w - 12, h - 12, 34);
    fillStroke(cr, pal::cream, pal::rose, 8);
    // The title band is dark enough for its white title to read (contrast above 4.5:1).
    roundRectPath(cr, 20, h - 80, w - 40, 58, 24);
    fillOnly(cr, pal::berry);
    drawText(cr, "Quit?", w / 2, h - 51, 34, pal::white, pal::berry.darker(), 2);
    drawText(cr, "Do you want to quit?", w / 2, h / 2 + 20, 28, pal::ink);
    heartPath(cr, w / 2, h / 2 - 40, 44);
    fillStroke(cr, pal::pink, pal::rose, 3);
}

void drawParticleStar(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    // The star, heart, puff and brush take their radius from the width alone, so they expect a
    // square image.
    const double m = c.width() / 2.0;
    circlePath(cr, m, m, m);
    fillRadial(cr, m, m, m, pal::white.withAlpha(0.9), pal::white.withAlpha(0));
    twinkle(cr, m, m, m, pal::white);
}

void drawParticleHeart(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double m = c.width() / 2.0;
    heartPath(cr, m, m + 2, m * 1.7);
    fillRadial(cr, m, m + 4, m, pal::white, pal::white.withAlpha(0.75));
}

void drawParticlePuff(Canvas& c, int) {
    c.localSpace();
    const double m = c.width() / 2.0;
    circlePath(c.cr(), m, m, m);
    fillRadial(c.cr(), m, m, m, pal::white.withAlpha(0.85), pal::white.withAlpha(0));
}

void drawSpaBrush(Canvas& c, int) {
    c.localSpace();
    const double m = c.width() / 2.0;
    // Three stops keep the brush solid out to 60 % of its radius and then let it fade: a 100-wide
    // image is opaque to 30 from the centre and clear at 50.
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, m);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    circlePath(c.cr(), m, m, m);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    // Cairo holds its own reference to a pattern set as source, so this only gives up ours.
    cairo_pattern_destroy(p);
}

void drawSpaWaterdrop(Canvas& c, int) {
    c.localSpace();
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, w / 2, h - 1);
    cairo_curve_to(cr, w / 2 + 2, h - 12, w - 2, h * 0.45, w - 2, h * 0.33);
    // The negative direction from 0 to pi passes through the lowest point, which makes the round
    // belly. It reaches down to h * 0.33 - (w / 2 - 2), so the image must be tall enough for its
    // width: 40 by 60 leaves 1.8 below the drop.
    cairo_arc_negative(cr, w / 2, h * 0.33, w / 2 - 2, 0, M_PI);
    cairo_curve_to(cr, 2, h * 0.45, w / 2 - 2, h - 12, w / 2, h - 1);
    cairo_close_path(cr);
    fillStroke(cr, pal::sky.withAlpha(0.85), pal::blue, 2);
    ellipsePath(cr, w * 0.36, h * 0.34, 3, 6);
    fillOnly(cr, pal::white.withAlpha(0.8));
}

}  // namespace

void registerCommon(Registry& r) {
    r.add("button.menu", drawButtonMenu);
    r.add("button.next", drawButtonNext);
    r.add("button.home", drawButtonHome);
    r.add("button.replay", drawButtonReplay);
    r.add("button.right", drawButtonRight);
    r.add("button.sound", drawButtonSound);
    r.add("button.moreapps", drawButtonMoreapps);
    r.add("button.share", drawButtonShare);
    r.add("button.arrow", drawButtonArrow);
    r.add("panel.bottom", drawPanelBottom);
    r.add("popup.exit", drawPopupExit);
    // The lambdas supply the colour and label that the (Canvas&, int) signature has no room for.
    r.add("popup.no", [](Canvas& c, int) { pillButton(c, pal::leaf, "No"); });
    r.add("popup.yes", [](Canvas& c, int) { pillButton(c, pal::rose, "Yes"); });
    r.add("particle.star", drawParticleStar);
    r.add("particle.heart", drawParticleHeart);
    r.add("particle.puff", drawParticlePuff);
    r.add("spa.brush", drawSpaBrush);
    r.add("spa.waterdrop", drawSpaWaterdrop);
}

}  // namespace assetgen
