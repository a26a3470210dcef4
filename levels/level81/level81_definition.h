#pragma once

#include <memory>

#include "level_runtime/level_definition.h"

namespace level81 {

// Level 81 as the runtime plays it: the installed settings of level 81 with
// the level's state, items, drop rules, scenes, texts and sounds.
level_runtime::LevelDefinition makeDefinition();
std::shared_ptr<const level_runtime::LevelDefinition> definition();

}  // namespace level81
