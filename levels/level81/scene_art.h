#pragma once

#include <string>

#include "engine/canvas.h"
#include "level_runtime/level_definition.h"

namespace level81 {

// The still part of a scene: its walls, furniture and the clues painted on it.
void drawBackdrop(engine::Canvas& c, const std::string& label, level_runtime::SceneKind kind);
// The small drawing of a close-up's object that leads to it from a room, or of
// a room that an arrow leads to.
void drawMiniature(engine::Canvas& c, const std::string& target, const engine::Rect& box);

}  // namespace level81
