// Drawing surface and the small vector vocabulary every picture is made from.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    double r, g, b, a = 1.0;
    Rgb withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgb darker(double f = 0.72) const { return {r * f, g * f, b * f, a}; }
    Rgb lighter(double f = 0.4) const { return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a}; }
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

constexpr Rgb rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// The one soft palette of the game.
namespace pal {
inline constexpr Rgb ink = rgb(92, 52, 74);  // outlines
inline constexpr Rgb white = rgb(255, 255, 255);
inline constexpr Rgb cream = rgb(255, 247, 236);
inline constexpr Rgb skin = rgb(255, 222, 200);
inline constexpr Rgb skinShade = rgb(243, 190, 170);
inline constexpr Rgb blush = rgb(247, 150, 160);
inline constexpr Rgb pink = rgb(246, 160, 190);
inline constexpr Rgb rose = rgb(232, 84, 124);
inline constexpr Rgb berry = rgb(176, 50, 96);
inline constexpr Rgb peach = rgb(255, 196, 160);
inline constexpr Rgb lavender = rgb(196, 176, 236);
inline constexpr Rgb violet = rgb(140, 104, 200);
inline constexpr Rgb mint = rgb(152, 222, 196);
inline constexpr Rgb leaf = rgb(104, 180, 110);
inline constexpr Rgb sky = rgb(168, 210, 244);
inline constexpr Rgb blue = rgb(92, 140, 214);
inline constexpr Rgb navy = rgb(60, 70, 130);
inline constexpr Rgb gold = rgb(248, 204, 92);
inline constexpr Rgb orange = rgb(250, 160, 80);
inline constexpr Rgb wood = rgb(190, 130, 90);
inline constexpr Rgb brown = rgb(122, 80, 58);
inline constexpr Rgb grey = rgb(170, 166, 180);
inline constexpr Rgb night = rgb(52, 44, 92);
}  // namespace pal

struct Pt {
    double x, y;
};

// Pictures under wide/ replace the tall ones of the same name on the wide canvas, whose layers
// are squeezed to 0.8 in x instead of y.
inline bool isWideArt(const std::string& file) { return file.rfind("wide/", 0) == 0; }

class Canvas {
public:
    // `wide`: the picture is for the wide canvas (see isWideArt). `density`: pixels a point; the
    // surface is that many times larger and every drawing call still works in points, so a
    // recipe draws the same picture at any density.
    Canvas(int width, int height, bool wide = false, int density = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // The picture's size in points, whatever its density.
    int width() const { return w_; }
    int height() const { return h_; }
    bool wide() const { return wide_; }

    // y-up coordinates with the origin at the image's lower-left corner (the game's node space).
    void localSpace();
    // y-up scene coordinates in which the image's centre sits at (cx, cy): lets a layer be drawn
    // right where the game places it, so stacked layers line up by construction.
    void sceneSpace(double cx, double cy);
    // The same, with the scene drawn `scale` times its size: for a picture the game shows that
    // many times larger, on a layer zoomed out by the same factor.
    void sceneSpace(double cx, double cy, double scale);

    bool writePng(const std::string& path) const;

private:
    int w_, h_;
    bool wide_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Paint helpers (all work in the current user space).
void setColor(cairo_t* cr, const Rgb& c);
void fillPreserveStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke, double lineWidth);
void fillStroke(cairo_t* cr, const Rgb& fill, const Rgb& stroke = pal::ink, double lineWidth = 3.0);
void fillOnly(cairo_t* cr, const Rgb& fill);
void strokeOnly(cairo_t* cr, const Rgb& stroke, double lineWidth);
// Strokes with a width in the picture's points (its pixels at 1x) whatever the current scale
// (icons drawn in unit space).
void strokePixels(cairo_t* cr, const Rgb& stroke, double pixels, bool keepPath = false);

// Paths.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void smoothClosedPath(cairo_t* cr, const std::vector<Pt>& pts);  // Catmull-Rom through the points
void smoothOpenPath(cairo_t* cr, const std::vector<Pt>& pts);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);  // y-up: point at the bottom
void polygonPath(cairo_t* cr, const std::vector<Pt>& pts);

// Gradients. With keepPath the path stays for an outline stroked next.
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer,
                bool keepPath = false);
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c0, const Rgb& c1,
                bool keepPath = false);

// Rounded bold text centred on (cx, cy) of the current user space, upright whatever the y direction.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill,
              const Rgb& outline = pal::ink, double outlineWidth = 0.0);
// Widest text size (up to maxSize) that fits maxWidth.
double fitTextSize(cairo_t* cr, const std::string& text, double maxWidth, double maxSize);

// A glossy round badge (the base of every button) of radius r.
void badge(cairo_t* cr, double cx, double cy, double r, const Rgb& base);
// A little four-pointed twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double r, const Rgb& c);

// Sets every pixel colour to the given one times the pixel's own luminance-ish value: used to make
// tinted variants that look exactly like the game's colour tint of a base image.
void multiplyPixels(cairo_surface_t* s, const Rgb& tint);

}  // namespace assetgen
