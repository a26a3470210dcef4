#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level_runtime/level_definition.h"

namespace level41 {

// One inventory item: picture number, hover name and taken flag.
struct ItemInfo {
  int picture;
  const char* name;
  const char* takenFlag;
};
const std::vector<ItemInfo>& itemTable();

// The flags of the level beside the common members.
level_runtime::StateSchema stateSchema();
// The drop rules, in the order they are tried.
std::vector<level_runtime::DropRule> dropRules();

// The whole level: installed settings, state, scenes, items and rules.
level_runtime::LevelDefinition makeDefinition();
// The module's definition, made once.
std::shared_ptr<const level_runtime::LevelDefinition> definition();

}  // namespace level41
