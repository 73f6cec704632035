// Small icons drawn on tool tiles; each fits a square of side s centred on (x, y), y up.
#pragma once
#include "canvas.h"

namespace assetgen::icons {

// The backing for an icon: draw it first, with the icon after it at the same centre, since cairo
// paints later shapes over earlier ones.
void tile(cairo_t* cr, double x, double y, double s, const Rgb& base);
void comb(cairo_t* cr, double x, double y, double s);
void hairbrush(cairo_t* cr, double x, double y, double s);
void tiara(cairo_t* cr, double x, double y, double s);
void earrings(cairo_t* cr, double x, double y, double s);
void eye(cairo_t* cr, double x, double y, double s);
void blushBrush(cairo_t* cr, double x, double y, double s);
void mascara(cairo_t* cr, double x, double y, double s);
void palette(cairo_t* cr, double x, double y, double s);
void lipstick(cairo_t* cr, double x, double y, double s);
void dressOnHanger(cairo_t* cr, double x, double y, double s);
void necklace(cairo_t* cr, double x, double y, double s);
// The heel's shade is derived from colour, so one argument recolours the whole shoe except its ink
// outline.
void shoe(cairo_t* cr, double x, double y, double s, const Rgb& colour);
// colour sets the bloom and its petal lines; stem and leaves stay green.
void rose(cairo_t* cr, double x, double y, double s, const Rgb& colour);
void frame(cairo_t* cr, double x, double y, double s);
void letterA(cairo_t* cr, double x, double y, double s);
void hearts(cairo_t* cr, double x, double y, double s);

}  // namespace assetgen::icons
