#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"
#include "level_runtime/art_kit.h"

// Drawing helpers shared by level 81's rooms, devices and items.
namespace level81::kit {

// The shared drawing core, as members of this kit.
using level_runtime::kit::Canvas;
using level_runtime::kit::Color;
using level_runtime::kit::darker;
using level_runtime::kit::fill;
using level_runtime::kit::lerp;
using level_runtime::kit::lighter;
using level_runtime::kit::line;
using level_runtime::kit::outline;
using level_runtime::kit::Paint;
using level_runtime::kit::Point;
using level_runtime::kit::polygon;
using level_runtime::kit::polyline;
using level_runtime::kit::progress;
using level_runtime::kit::Rect;
using level_runtime::kit::rgb;
// Bold centred text (digits and signs only: the level's words are framed by
// language elsewhere).
using level_runtime::kit::text;

Color withAlpha(Color c, double a);

void vgrad(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius = 0);
void hgrad(Canvas& c, const Rect& r, const Color& left, const Color& right, double radius = 0);
void disc(Canvas& c, Point centre, double r, const Paint& paint);
void ring(Canvas& c, Point centre, double r, const Color& color, double width);
void oval(Canvas& c, const Rect& r, const Paint& paint);
// An arc of a circle from angle a0 to a1 (radians, clockwise from +x).
void arcLine(Canvas& c, Point centre, double r, double a0, double a1, const Color& color,
             double width);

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
