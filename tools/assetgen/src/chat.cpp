// The chat level: the girl's and the boy's rooms, the bubble and the two avatars.
#include <cmath>

#include "people.h"
#include "registry.h"
#include "scenery.h"

namespace assetgen {

void drawSpeechBubble(Canvas& c, double tailX, bool tailRight);

namespace {
void phone(cairo_t* cr, double x, double y, double s) {
    roundRectPath(cr, x - 20 * s, y - 36 * s, 40 * s, 72 * s, 8 * s);
    fillStroke(cr, pal::ink, pal::ink, 2);
    roundRectPath(cr, x - 16 * s, y - 28 * s, 32 * s, 56 * s, 4 * s);
    fillOnly(cr, pal::sky.lighter(0.5));
}
// Both hands round the phone, so it is held, not floating.
void hands(cairo_t* cr, double x, double y, double s) {
    for (double side : {-1.0, 1.0}) {
        ellipsePath(cr, x + side * 21 * s, y - 10 * s, 9 * s, 12 * s);
        fillStroke(cr, pal::skin, people::kSkinLine, 2);
    }
}
// The boy's desk: its top is in his picture, its front runs on below it to the foot of the screen.
void deskFront(cairo_t* cr, double top, double x0 = 0, double x1 = 768) {
    cairo_rectangle(cr, x0 - 10, -140, x1 - x0 + 20, top + 140);
    fillLinear(cr, 0, top, 0, -140, pal::wood, pal::wood.darker(0.8));
}
void avatar(Canvas& c, bool girl) {
    c.localSpace();
    cairo_t* cr = c.cr();
    circlePath(cr, 50, 50, 46);
    fillStroke(cr, girl ? pal::pink.lighter(0.4) : pal::sky.lighter(0.4), pal::white, 5);
    cairo_save(cr);
    circlePath(cr, 50, 50, 43);
    cairo_clip(cr);
    if (girl)
        people::girlHead(cr, 50, 46, 30);
    else
        people::boyHead(cr, 50, 46, 30);
    cairo_restore(cr);
}

void drawChatGirl(Canvas& c, int) {
    scenery::begin(c);
    cairo_t* cr = c.cr();
    const scenery::Shown s = scenery::shown(c);
    scenery::wall(cr, s, pal::pink.lighter(0.4), pal::lavender.lighter(0.4));
    // The boy's picture covers the lower left: on the wide canvas the girl sits on her bed to the
    // right of it, below her window; on the tall one both are above it.
    const bool wide = c.wide();
    scenery::heartsPattern(cr, pal::white.withAlpha(0.4), wide ? 40 : 560, s.y1 - 2, 110, s.x0, s.x1 + 32);
    scenery::window(cr, wide ? 730 : 40, wide ? 600 : 880, wide ? 130 : 180, wide ? 140 : 200, pal::night);
    deskFront(cr, -6, s.x0, s.x1);  // shows below the boy's picture
    const double x = wide ? 960 : 170, y = wide ? 330 : 800;
    roundRectPath(cr, x - 190, y - 240, 420, 120, 30);
    fillStroke(cr, pal::lavender, pal::violet, 4);
    people::torso(cr, x, y, 210, 260, pal::pink);
    people::girlHead(cr, x, y + 80, 96);
    phone(cr, x + 80, y - 70, 1.4);
    hands(cr, x + 80, y - 70, 1.4);
}

void drawChatBoy(Canvas& c, int) {
    c.sceneSpace(384, 274);
    cairo_t* cr = c.cr();
    roundRectPath(cr, 0, -6, 768, 560, 0);
    fillLinear(cr, 0, 554, 0, -6, pal::sky.lighter(0.3), pal::blue.lighter(0.3));
    cairo_move_to(cr, 0, 552);
    cairo_line_to(cr, 768, 552);
    strokeOnly(cr, pal::white, 8);
    // the boy on the right (his bubble is on the left), texting back
    people::torso(cr, 600, 300, 180, 300, people::kBoyShirt);
    people::boyHead(cr, 600, 370, 80);
    phone(cr, 530, 200, 1.3);
    hands(cr, 530, 200, 1.3);
    deskFront(cr, 40);
    cairo_rectangle(cr, -10, 30, 788, 14);  // the desk's edge
    fillStroke(cr, pal::wood.lighter(0.25), pal::wood.darker(0.7), 2);
}

}  // namespace

void registerChat(Registry& r) {
    r.add("chat.girl", drawChatGirl);
    r.add("chat.boy", drawChatBoy);
    // The tail stands well in from the corner: the boy's bubble is mirrored, and its next-message
    // arrow sits at that corner.
    r.add("chat.bubble", [](Canvas& c, int) { drawSpeechBubble(c, 150, false); });
    r.add("chat.face.girl", [](Canvas& c, int) { avatar(c, true); });
    r.add("chat.face.boy", [](Canvas& c, int) { avatar(c, false); });
}

}  // namespace assetgen
