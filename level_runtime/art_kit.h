#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"

// Small drawing helpers the levels draw their rooms, devices and items with.
namespace level_runtime {

// Centred, wrapped text of a size and colour.
engine::TextStyle centredText(double size, engine::Color color, bool bold = false);

}  // namespace level_runtime

namespace level_runtime::kit {

using engine::Canvas;
using engine::Color;
using engine::Paint;
using engine::Point;
using engine::Rect;

inline Color rgb(std::uint32_t v, double a = 1) { return Color::rgb(v, a); }
Color mix(const Color& a, const Color& b, double t);
inline Color lighter(const Color& c, double t) { return engine::art::lighter(c, t); }
inline Color darker(const Color& c, double t) { return engine::art::darker(c, t); }

// Fraction 0..1 of the way from frame `from` to frame `to`.
double progress(int frame, int from, int to);
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Filled shapes; a radius rounds the corners.
void fill(Canvas& c, const Rect& r, const Paint& paint, double radius = 0);
void vgrad(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius = 0);
void hgrad(Canvas& c, const Rect& r, const Color& left, const Color& right, double radius = 0);
void outline(Canvas& c, const Rect& r, const Color& color, double width, double radius = 0);
void disc(Canvas& c, Point centre, double r, const Paint& paint);
void ring(Canvas& c, Point centre, double r, const Color& color, double width);
void line(Canvas& c, Point a, Point b, const Color& color, double width);
// A path through the points, closed back to the first when asked.
void path(Canvas& c, std::initializer_list<Point> points, bool closed);
void polygon(Canvas& c, std::initializer_list<Point> points, const Paint& paint);
void polyline(Canvas& c, std::initializer_list<Point> points, const Color& color, double width);
inline Color withAlpha(Color c, double a) {
  c.a = a;
  return c;
}
// A glow of light, fading out from its centre.
void glow(Canvas& c, Point centre, double r, const Color& color);
// A soft shadow under an object, as wide as the box.
void shadow(Canvas& c, const Rect& r, double alpha = 0.3);

// A spot of a room that can be tapped: a faint frame with a magnifier in its
// corner.
void spotMark(Canvas& c, const Rect& r);

// Bold centred text in a box.
void text(Canvas& c, const std::string& s, const Rect& box, double size, const Color& color,
          bool bold = true);

}  // namespace level_runtime::kit
