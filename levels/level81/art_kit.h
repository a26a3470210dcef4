#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"
#include "level_runtime/art_kit.h"

// Drawing helpers shared by level 81's rooms, devices and items.
namespace level81::kit {

// The shared drawing core, as members of this kit; text() is named too, so
// that it is not hidden by a level's own text tables.
using namespace level_runtime::kit;
using level_runtime::kit::text;

void oval(Canvas& c, const Rect& r, const Paint& paint);
// An arc of a circle from angle a0 to a1 (radians, clockwise from +x).
void arcLine(Canvas& c, Point centre, double r, double a0, double a1, const Color& color,
             double width);

void sphere(Canvas& c, Point centre, double r, const Color& base);
void wood(Canvas& c, const Rect& r, const Color& base, double radius = 4);
void metal(Canvas& c, const Rect& r, const Color& base, double radius = 6);
void keyhole(Canvas& c, Point centre, double size);
void screwHead(Canvas& c, Point centre, double r);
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
