#pragma once

#include "engine/canvas.h"

namespace host {

// The title page's night scene in page units (480 x 800): sky, moon, stars, the crooked
// house with its one lit window, and the logo.
void drawTitleArt(engine::Canvas& canvas);

// The game's icon, made of the same moon and house on a rounded night tile filling
// side x side.
void drawGameIcon(engine::Canvas& canvas, double side);

}  // namespace host
