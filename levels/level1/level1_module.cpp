/*
 * Hands level1::definition to the runtime's module macro under level number 1.
 */
#include "level_runtime/module_entry.h"
#include "levels/level1/level1_definition.h"

QUARROWIN_LEVEL_MODULE(1, level1::definition)
