#pragma once

#include "level_runtime/level_definition.h"

namespace level_runtime {

// A definition with the template's settings and one empty room "main1": the
// screens work for real.
LevelDefinition placeholderLevel(int number);

}  // namespace level_runtime
