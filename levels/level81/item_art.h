#pragma once

#include "engine/canvas.h"

namespace level81 {

// Draws item picture 1..27 fitted into a box: the inventory slots, the flight
// into the inventory, and the items lying in the world.
void drawItem(engine::Canvas& c, int picture, const engine::Rect& box);

// The colour that pairs a pencil with its sharpener (pair 1..4).
engine::Color pairColour(int pair);
// Pair 1..4 of a pencil or sharpener picture, 0 for any other item.
int pairOf(int picture);

// Parts shared with the world art.
void drawPencil(engine::Canvas& c, const engine::Rect& box, const engine::Color& body, bool sharp);
void drawSharpener(engine::Canvas& c, const engine::Rect& box, const engine::Color& body);
void drawKey(engine::Canvas& c, const engine::Rect& box, const engine::Color& metal, bool big);
void drawButton(engine::Canvas& c, const engine::Rect& box, const engine::Color& body);
void drawCup(engine::Canvas& c, const engine::Rect& box, double fill, bool showsFive);
void drawFish(engine::Canvas& c, const engine::Rect& box, double cut);
void drawBread(engine::Canvas& c, const engine::Rect& box, double cut, bool baked);
// The bronze elephant, facing left, filling the box.
void drawElephant(engine::Canvas& c, const engine::Rect& box);

}  // namespace level81
