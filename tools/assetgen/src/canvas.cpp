#include "canvas.h"

#include <cmath>

namespace assetgen {

Canvas::Canvas(int width, int height, bool wide, int density)
    : w_(width),
      h_(height),
      wide_(wide),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * density, height * density)),
      cr_(nullptr) {
    // The device scale lies below every user-space matrix, identity included, so recipes that
    // reset the matrix (text, strokes in pixels) keep working in points.
    cairo_surface_set_device_scale(surface_, density, density);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Replaces the whole matrix, so any scaling set earlier is lost; further transforms must come
// after this call.
void Canvas::localSpace() {
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, -1, 0, h_);
    cairo_set_matrix(cr_, &m);
}

void Canvas::sceneSpace(double cx, double cy) {
    cairo_matrix_t m;
    // Maps y to h/2 + cy - y. On a 200 x 100 image centred at (300, 400) the offsets are -200 and
    // 450, so that point lands on pixel (100, 50).
    cairo_matrix_init(&m, 1, 0, 0, -1, w_ / 2.0 - cx, h_ / 2.0 + cy);
    cairo_set_matrix(cr_, &m);
}

void Canvas::sceneSpace(double cx, double cy, double scale) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, scale, 0, 0, -scale, w_ / 2.0 - scale * cx, h_ / 2.0 + scale * cy);
    cairo_set_matrix(cr_, &m);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fillPreserveStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    if (lineWidth > 0) {
        setColor(cr, stroke);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke_preserve(cr);
    }
}

void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth) {
    fillPreserveStroke(cr, fill, stroke, lineWidth);
    // Without this the next shape would be added to the one just painted.
    cairo_new_path(cr);
}

void fillOnly(cairo_t* cr, const Rgb& fill) {
    setColor(cr, fill);
    cairo_fill(cr);
}

void strokeOnly(cairo_t* cr, const Rgb& stroke, double lineWidth) {
    setColor(cr, stroke);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// The unit circle is scaled only while the path is built. After the restore, a stroke has the same
// width all round instead of being stretched with the ellipse. Both radii must be nonzero, since a
// zero scale puts the context into an error state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that opposite corners cannot overlap: 100 x 40
    // with r = 30 gets 20.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {
// Adds the curve from p1 to p2, with the current point already at p1; p0 and p3 only set the
// slopes at its ends. For x values 0, 6, 12, 18 the control points fall at 8 and 10.
void catmullSegment(cairo_t* cr, const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3) {
    const double t = 1.0 / 6.0;
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) * t, p1.y + (p2.y - p0.y) * t, p2.x - (p3.x - p1.x) * t,
                   p2.y - (p3.y - p1.y) * t, p2.x, p2.y);
}
}  // namespace

void smoothClosedPath(cairo_t* cr, const std::vector<Pt>& p) {
    const size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i)
        catmullSegment(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n]);
    cairo_close_path(cr);
}

void smoothOpenPath(cairo_t* cr, const std::vector<Pt>& p) {
    const size_t n = p.size();
    if (n < 2) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    // The first and last points stand in for their missing neighbours, so the curve begins and
    // ends exactly on them.
    for (size_t i = 0; i + 1 < n; ++i)
        catmullSegment(cr, p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[i + 2 < n ? i + 2 : n - 1]);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at equal angles, starting straight up in y-up space. Five
        // points give ten corners 36 degrees apart, the even ones on the outer radius.
        const double a = rotation + M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // Drawn for y-up space: lobes on top, point at the bottom.
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, goes up the left side to the notch and mirrors that down the
    // right. With s = 100 the tip is 55 below cy and the notch 25 above it.
    cairo_move_to(cr, cx, cy - 0.55 * s);
    cairo_curve_to(cr, cx - 0.2 * s, cy - 0.35 * s, cx - 0.6 * s, cy - 0.05 * s, cx - 0.5 * s, cy + 0.22 * s);
    cairo_curve_to(cr, cx - 0.42 * s, cy + 0.5 * s, cx - 0.08 * s, cy + 0.52 * s, cx, cy + 0.25 * s);
    cairo_curve_to(cr, cx + 0.08 * s, cy + 0.52 * s, cx + 0.42 * s, cy + 0.5 * s, cx + 0.5 * s,
                   cy + 0.22 * s);
    cairo_curve_to(cr, cx + 0.6 * s, cy - 0.05 * s, cx + 0.2 * s, cy - 0.35 * s, cx, cy - 0.55 * s);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Pt>& pts) {
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    cairo_close_path(cr);
}

namespace {
// Takes over the pattern and releases it at the end; the context holds its own reference while the
// pattern is its source.
void fillWith(cairo_t* cr, cairo_pattern_t* p, const Rgb& c0, const Rgb& c1, bool keepPath) {
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr, p);
    if (keepPath) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(p);
}
}  // namespace

void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer,
                bool keepPath) {
    fillWith(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer, keepPath);
}

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c0, const Rgb& c1,
                bool keepPath) {
    fillWith(cr, cairo_pattern_create_linear(x0, y0, x1, y1), c0, c1, keepPath);
}

void strokePixels(cairo_t* cr, const Rgb& stroke, double pixels, bool keepPath) {
    cairo_save(cr);
    // The path already built keeps its place when the matrix is reset, so only the pen is measured
    // in pixels.
    cairo_identity_matrix(cr);
    setColor(cr, stroke);
    cairo_set_line_width(cr, pixels);
    if (keepPath) {
        cairo_stroke_preserve(cr);
    } else {
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

namespace {
void selectFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "Comfortaa", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    // Unhinted, so the glyphs sit where the font puts them at any density rather than on the
    // surface's whole pixels: a picture's denser files show the same text.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}
}  // namespace

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill,
              const Rgb& outline, double outlineWidth) {
    double dx = cx, dy = cy;
    // Only the centre passes through the current matrix. The letters are drawn under the identity,
    // so a y-up space does not mirror them, and size and outline are in pixels.
    cairo_user_to_device(cr, &dx, &dy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    selectFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the inked box rather than the advance width. With dx = 100, width 40 and bearing 2,
    // the text starts at 78 and its ink covers 80 to 120.
    cairo_move_to(cr, dx - e.width / 2 - e.x_bearing, dy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // The stroke straddles the letter edge and the fill then covers its inner half, so
        // doubling leaves outlineWidth showing outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize) {
    cairo_save(cr);
    selectFont(cr, maxSize);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // Takes width as proportional to size: text measuring 400 at size 66 gets 49.5 to fit 300.
    // Empty text measures zero and keeps maxSize.
    return e.width > maxWidth ? maxSize * maxWidth / e.width : maxSize;
}

void badge(cairo_t* cr, double cx, double cy, double r, const Rgb& base) {
    // In y-up space the shadow and the smaller disc share their top at cy + 0.94r, so the shadow
    // shows mainly below.
    circlePath(cr, cx, cy - r * 0.06, r);
    fillOnly(cr, base.darker(0.6).withAlpha(0.35));  // soft drop shadow
    circlePath(cr, cx, cy, r * 0.94);
    fillLinear(cr, cx, cy + r, cx, cy - r, base.lighter(0.35), base.darker(0.85), true);
    // The disc's path was kept by the gradient fill, so this stroke rims it.
    setColor(cr, pal::white);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy + r * 0.45, r * 0.55, r * 0.25);
    fillOnly(cr, pal::white.withAlpha(0.35));
}

void twinkle(cairo_t* cr, double cx, double cy, double r, const Rgb& c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + r);
    // Both control points sit at a tenth of r from the centre, which pulls each side inwards and
    // leaves four thin points.
    cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.1, cx + r * 0.1, cy + r * 0.1, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.1, cx + r * 0.1, cy - r * 0.1, cx, cy - r);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.1, cx - r * 0.1, cy - r * 0.1, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.1, cx - r * 0.1, cy + r * 0.1, cx, cy + r);
    cairo_close_path(cr);
    fillOnly(cr, c);
}

// Multiplies each colour channel by the matching tint channel and keeps the pixel's alpha; the
// tint's own alpha is ignored. Tint channels must lie between 0 and 1, or a product could spill
// into the neighbouring channel. A red of 200 with tint 0.5 becomes 100.
void multiplyPixels(cairo_surface_t* s, const Rgb& tint) {
    // Pending drawing has to reach memory before the pixels are touched directly, and cairo must
    // be told of the change afterwards.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by stride, in bytes, because it may be larger than four times the
        // width.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            const auto mul = [](uint32_t v, double f) { return static_cast<uint32_t>(std::lround(v * f)); };
            const uint32_t r = mul((p >> 16) & 0xff, tint.r), g = mul((p >> 8) & 0xff, tint.g),
                           b = mul(p & 0xff, tint.b);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace assetgen
