#pragma once

#include "level_runtime/level_definition.h"

namespace test_level {

// Adds the close-ups zoom4 to zoom8, reached from main2, that hold one world
// clip of each kind, with their items, flags and drop rules.
void addWorldClipScenes(level_runtime::LevelDefinition& d);

}  // namespace test_level
