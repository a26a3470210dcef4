#pragma once

#include "level_runtime/level_definition.h"

namespace level_runtime {

// The settings of the installed levels 1, 41 and 81 (screens, navigation,
// clock, hints, score, host calls, interface buttons, standard sounds), with
// no content yet; any other number gets level 1's template.
LevelDefinition installedLevelSettings(int number);

// A definition with one empty room "main1": the screens work for real.
LevelDefinition placeholderLevel(int number);

}  // namespace level_runtime
