#pragma once

#include "engine/canvas.h"

namespace level1 {

constexpr int kItemCount = 44;

// Draws item picture `picture` (1..44) into a box; drawn for about 64 x 64 and
// scaled to the box.
void drawItem(engine::Canvas& canvas, int picture, const engine::Rect& box);

// Single item drawings in a 64 x 64 box at the origin, shared with the scenes
// that show the same things.
namespace items {
void bow(engine::Canvas& c, bool strung, bool arrow);
void arrow(engine::Canvas& c);
void key(engine::Canvas& c, const engine::Color& metal);
void lamp(engine::Canvas& c, bool lit);
void knife(engine::Canvas& c);
void button(engine::Canvas& c);
void flower(engine::Canvas& c);
void stone(engine::Canvas& c);
void ball(engine::Canvas& c);
void weight(engine::Canvas& c);
void coin(engine::Canvas& c);
void pot(engine::Canvas& c, bool blue, bool open);
void paperPiece(engine::Canvas& c, int quarter);
void chain(engine::Canvas& c);
void match(engine::Canvas& c, bool burning);
void rope(engine::Canvas& c, bool thick);
}  // namespace items

}  // namespace level1
