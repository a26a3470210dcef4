#pragma once

#include <vector>

#include "level_runtime/level_definition.h"

namespace level41 {

// Every sound of the level, each made when it first plays (the runtime adds the
// "_41" suffix): "click1", "itemcollect", "Dunmarrow _click", "Dunmarrow _sliding",
// "Dunmarrow _draw", "Dunmarrow _book" and "dooropen".
std::vector<level_runtime::SoundDef> sounds();

}  // namespace level41
