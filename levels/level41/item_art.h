#pragma once

#include "engine/canvas.h"
#include "levels/level41/art_kit.h"

namespace level41 {

// The shape and colour of the symbol items (pictures 8 to 17) and of the
// places that take them; false for other pictures.
bool symbolLook(int picture, kit::Shape& shape, engine::Color& colour);

// Item picture `picture` (1 to 19) drawn into a box: the inventory slot, the
// flight, and the pick-ups lying in the world.
void drawItem(engine::Canvas& c, int picture, const engine::Rect& box);

}  // namespace level41
