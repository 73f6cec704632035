#include "appicon.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "canvas.h"

namespace assetgen {

namespace {

// A night-sky tile with a golden crescent moon and a pink rose before it, on a 256-unit square.
void drawIcon(cairo_t* cr) {
    roundRectPath(cr, 8, 8, 240, 240, 56);
    fillLinear(cr, 0, 8, 0, 248, pal::night.lighter(0.15), pal::violet.darker(0.8));
    // Crescent: a gold disc with a disc of the sky cut out of it.
    cairo_push_group(cr);
    circlePath(cr, 160, 92, 58);
    fillOnly(cr, pal::gold);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circlePath(cr, 188, 74, 50);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // Two little stars.
    for (const Pt& p : {Pt{62, 62}, Pt{96, 40}}) {
        circlePath(cr, p.x, p.y, 5);
        fillOnly(cr, pal::white.withAlpha(0.9));
    }
    // Leaves, then the rose: outer petals, then the turned heart.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 118 + side * 52, 196);
        cairo_rotate(cr, side * 0.55);
        cairo_scale(cr, 1.0, 0.5);
        circlePath(cr, 0, 0, 30);
        cairo_restore(cr);
        fillStroke(cr, pal::leaf, pal::ink, 4);
    }
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        circlePath(cr, 118 + std::cos(a) * 30, 164 + std::sin(a) * 28, 30);
        fillStroke(cr, pal::pink, pal::ink, 4);
    }
    circlePath(cr, 118, 164, 30);
    fillStroke(cr, pal::rose, pal::ink, 4);
    // The bud: two petals folded over each other.
    ellipsePath(cr, 110, 160, 14, 16);
    fillStroke(cr, pal::berry.lighter(0.25), pal::ink, 3);
    ellipsePath(cr, 126, 168, 13, 14);
    fillStroke(cr, pal::rose.lighter(0.2), pal::ink, 3);
}

}  // namespace

int writeAppIcons(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(dir) / "scalable", ec);
    const std::string svg = (fs::path(dir) / "scalable" / "roselune.svg").string();
    cairo_surface_t* vector = cairo_svg_surface_create(svg.c_str(), 256, 256);
    cairo_t* cr = cairo_create(vector);
    drawIcon(cr);
    cairo_destroy(cr);
    cairo_surface_finish(vector);
    bool ok = cairo_surface_status(vector) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(vector);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::create_directories(fs::path(dir) / name, ec);
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cr = cairo_create(image);
        cairo_scale(cr, size / 256.0, size / 256.0);
        drawIcon(cr);
        cairo_destroy(cr);
        const std::string png = (fs::path(dir) / name / "roselune.png").string();
        ok = cairo_surface_write_to_png(image, png.c_str()) == CAIRO_STATUS_SUCCESS && ok;
        cairo_surface_destroy(image);
    }
    if (!ok) std::fprintf(stderr, "assetgen: cannot write the icons in %s\n", dir.c_str());
    return ok ? 0 : 1;
}

}  // namespace assetgen
