#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"

// Drawing helpers shared by level 81's rooms, devices and items.
namespace level81::kit {

using engine::Canvas;
using engine::Color;
using engine::Paint;
using engine::Point;
using engine::Rect;

inline Color rgb(std::uint32_t v, double a = 1) { return Color::rgb(v, a); }
inline Color lighter(const Color& c, double t) { return engine::art::lighter(c, t); }
inline Color darker(const Color& c, double t) { return engine::art::darker(c, t); }
Color withAlpha(Color c, double a);

// 0..1: how far frame `frame` lies between `from` and `to`.
double progress(int frame, int from, int to);
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }

void fill(Canvas& c, const Rect& r, const Paint& paint, double radius = 0);
void vgrad(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius = 0);
void hgrad(Canvas& c, const Rect& r, const Color& left, const Color& right, double radius = 0);
void outline(Canvas& c, const Rect& r, const Color& color, double width, double radius = 0);
void disc(Canvas& c, Point centre, double r, const Paint& paint);
void ring(Canvas& c, Point centre, double r, const Color& color, double width);
void oval(Canvas& c, const Rect& r, const Paint& paint);
void line(Canvas& c, Point a, Point b, const Color& color, double width);
void polygon(Canvas& c, std::initializer_list<Point> points, const Paint& paint);
void polyline(Canvas& c, std::initializer_list<Point> points, const Color& color, double width);
// An arc of a circle from angle a0 to a1 (radians, clockwise from +x).
void arcLine(Canvas& c, Point centre, double r, double a0, double a1, const Color& color,
             double width);

// Bold centred text (digits and signs only: the level's words are framed by
// language elsewhere).
void text(Canvas& c, const std::string& s, const Rect& box, double size, const Color& color);

void sphere(Canvas& c, Point centre, double r, const Color& base);
void shadow(Canvas& c, const Rect& r, double alpha = 0.3);
void wood(Canvas& c, const Rect& r, const Color& base, double radius = 4);
void metal(Canvas& c, const Rect& r, const Color& base, double radius = 6);
void keyhole(Canvas& c, Point centre, double size);
void screwHead(Canvas& c, Point centre, double r);
void glow(Canvas& c, Point centre, double r, const Color& color);
// A dark hollow: the inside of an opened box or cupboard.
void hollow(Canvas& c, const Rect& r, double radius = 4);
// A door hinged on its left edge, opened by t (0 shut, 1 wide open): drawn as
// the narrowing face.
void swingDoor(Canvas& c, const Rect& r, double t, const Color& base, bool hingeLeft = true);

// The marks the locks' wheels show: digits, shapes, colours, arrows.
enum class Glyphs { Digits, Shapes, Colours, Arrows };
void glyph(Canvas& c, Glyphs kind, int value, const Rect& box, const Color& ink);
Color glyphColour(int value);

}  // namespace level81::kit
