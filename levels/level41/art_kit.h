#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/canvas.h"
#include "engine/ui_art.h"
#include "level_runtime/art_kit.h"

// Drawing helpers shared by level 41's rooms, devices, clues and items.
namespace level41::kit {

// The shared drawing core, as members of this kit; text() is named too, so
// that it is not hidden by a level's own text tables.
using namespace level_runtime::kit;
using level_runtime::kit::text;

void polygonStroke(Canvas& c, std::initializer_list<Point> points, const Color& color,
                   double width);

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
