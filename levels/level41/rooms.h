#pragma once

#include <vector>

#include "level_runtime/level_definition.h"

namespace level41 {

// The two room overviews, "main1" and "main2": every close-up's device drawn
// where it stands in its room, from the level's flags, under a marked spot
// that leads to the close-up.
std::vector<level_runtime::SceneDef> roomScenes();

}  // namespace level41
