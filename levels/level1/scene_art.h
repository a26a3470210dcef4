#pragma once

#include <string>

#include "engine/canvas.h"
#include "level_runtime/level_services.h"

namespace level1 {

// Draws the background of a scene in scene coordinates (332 x 670); rooms and
// hubs show the state of what stands in them.
void paintScene(engine::Canvas& c, const std::string& label,
                const level_runtime::LevelServices& state);

}  // namespace level1
