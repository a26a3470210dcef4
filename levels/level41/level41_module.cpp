/*
 * Passes the level number and definition function to the runtime's module macro.
 */
#include "level_runtime/module_entry.h"
#include "levels/level41/level41_definition.h"

QUARROWIN_LEVEL_MODULE(41, level41::definition)
