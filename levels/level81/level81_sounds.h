#pragma once

#include <vector>

#include "level_runtime/level_definition.h"

namespace level81 {

// The effects level 81 plays, each made when it first plays (carried under
// its name followed by "_81"): "arrowsnd", "itemcollect", "click", "slide",
// "dopen", "copen" and "door_open".
std::vector<level_runtime::SoundDef> sounds();

}  // namespace level81
