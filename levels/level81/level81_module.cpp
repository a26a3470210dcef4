/*
 * Binds number 81 to `level81::definition` through the runtime's module macro.
 */
#include "level_runtime/module_entry.h"
#include "levels/level81/level81_definition.h"

QUARROWIN_LEVEL_MODULE(81, level81::definition)
