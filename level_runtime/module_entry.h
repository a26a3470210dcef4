#pragma once

#include <memory>

#include "level_runtime/level_contract.h"
#include "level_runtime/level_root.h"

// Exports the module's entry point: a level module names its number and a
// function returning its definition, once, in one source file.
#define QUARROWIN_LEVEL_MODULE(NUMBER, DEFINITION_FUNCTION)                          \
  extern "C" __attribute__((visibility("default"))) const contract::LevelModuleInfo* \
  quarrowin_level_module() {                                                         \
    static const contract::LevelModuleInfo info{                                     \
        contract::kLevelAbiVersion, NUMBER,                                          \
        [](std::shared_ptr<contract::LevelRootContract>* out) {                      \
          if (out) *out = level_runtime::makeLevelRoot(DEFINITION_FUNCTION());       \
        }};                                                                          \
    return &info;                                                                    \
  }
