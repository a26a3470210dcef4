#pragma once

#include <vector>

#include "level_runtime/level_definition.h"

namespace level1 {

// The effects level 1 plays, each made when it first plays: "itemcollect" (an
// item goes into the inventory) and "arrowsnd" (moving between scenes).
std::vector<level_runtime::SoundDef> sounds();

engine::SoundData pickupChime();
engine::SoundData navigationSwish();

}  // namespace level1
