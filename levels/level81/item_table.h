#pragma once

#include <map>
#include <string>
#include <vector>

#include "level_runtime/level_definition.h"

namespace level81 {

inline constexpr int kItemCount = 27;

// `strInventoryObject`: the hover names by picture number, index 0 empty.
const std::vector<std::string>& strInventoryObject();
// The taken flag of each picture, index 0 empty.
const std::vector<std::string>& takenFlags();
// Items that open an inner view when pressed: item code -> inner view.
std::map<std::string, std::string> examineTable();
// The release handler's rows, in the order they are tested.
std::vector<level_runtime::DropRule> dropRules();
// Items leaving the inventory once exhausted.
std::vector<level_runtime::ExhaustedRule> exhaustedRules();

}  // namespace level81
