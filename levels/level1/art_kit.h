#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"
#include "level_runtime/art_kit.h"

// Small drawing helpers shared by level 1's rooms, close-ups, devices and items.
namespace level1::kit {

// The shared drawing core, as members of this kit; text() is named too, so
// that it is not hidden by a level's own text tables.
using namespace level_runtime::kit;
using level_runtime::kit::text;

// A filled ellipse.
void ellipse(Canvas& c, const Rect& r, const Paint& paint);

// A lit sphere.
void sphere(Canvas& c, Point centre, double r, const Color& base);
// A soft shadow under an object.
void shadow(Canvas& c, const Rect& r, double alpha = 0.3);
// A wooden box face with planks and a border.
void wood(Canvas& c, const Rect& r, const Color& base, double radius = 4);
// A brushed metal plate with rivets.
void metal(Canvas& c, const Rect& r, const Color& base, double radius = 6);
// A keyhole centred on a point.
void keyhole(Canvas& c, Point centre, double size, const Color& plate);
// A picture frame around a rectangle.
void frame(Canvas& c, const Rect& r, const Color& color, double width = 10);
// Dark inset hole.
void hole(Canvas& c, Point centre, double r);

}  // namespace level1::kit
