#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"

// Drawing helpers shared by level 41's rooms, devices, clues and items.
namespace level41::kit {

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

void fill(Canvas& c, const Rect& r, const Paint& paint, double radius = 0);
void vgrad(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius = 0);
void outline(Canvas& c, const Rect& r, const Color& color, double width, double radius = 0);
void disc(Canvas& c, Point centre, double r, const Paint& paint);
void ring(Canvas& c, Point centre, double r, const Color& color, double width);
void line(Canvas& c, Point a, Point b, const Color& color, double width);
void polygon(Canvas& c, std::initializer_list<Point> points, const Paint& paint);
void polygonStroke(Canvas& c, std::initializer_list<Point> points, const Color& color,
                   double width);
void text(Canvas& c, const std::string& s, const Rect& box, double size, const Color& color,
          bool bold = true);
void glow(Canvas& c, Point centre, double r, const Color& color);
void shadow(Canvas& c, const Rect& r, double alpha = 0.3);

// A stone wall of blocks.
void stoneWall(Canvas& c, const Rect& r, const Color& base);
// Wooden planks.
void planks(Canvas& c, const Rect& r, const Color& base, double radius = 0);
// A riveted metal plate.
void metal(Canvas& c, const Rect& r, const Color& base, double radius = 6);
// A lamp that is lit or dark: tells the player whether a device is ready.
void lamp(Canvas& c, Point centre, double r, bool lit);

// The symbols of the level, engraved or filled: a shape in a box.
enum class Shape { Square, Star, Triangle, Circle, Diamond };
void symbol(Canvas& c, Shape shape, const Rect& box, const Paint& paint);
void symbolOutline(Canvas& c, Shape shape, const Rect& box, const Color& color, double width);

// Emblems that tie a clue to its lock: the same mark on both.
void emblem(Canvas& c, int id, Point centre, double r);

// Pips of a die face, 1..9 laid out on a 3 x 3 grid.
void pips(Canvas& c, const Rect& box, int count, const Color& color);
// Tally marks: groups of five.
void tally(Canvas& c, const Rect& box, int count, const Color& color);

// A sheet of old paper.
void paper(Canvas& c, const Rect& r);

}  // namespace level41::kit
