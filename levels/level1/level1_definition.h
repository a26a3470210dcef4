#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level_runtime/level_definition.h"
#include "levels/level1/item_table.h"

namespace level1 {

// The saved members of Data_1 beside the common ones.
level_runtime::StateSchema stateSchema();
std::map<std::string, std::string> examineTable();
std::vector<level_runtime::DropRule> dropRules();
std::vector<level_runtime::ExhaustedRule> exhaustedRules();

// The whole level, built once.
std::shared_ptr<const level_runtime::LevelDefinition> definition();

}  // namespace level1
