#pragma once

#include <string>
#include <vector>

namespace level1 {

// One item of the inventory: picture number, name (stem of the taken flag) and
// the text key of its hover label.
struct ItemInfo {
  int picture = 0;
  const char* name = "";
  const char* textKey = "";
};
const std::vector<ItemInfo>& itemTable();
// The taken flag of a picture ("bow_taken" for 3), or "" for none.
std::string takenFlag(int picture);

}  // namespace level1
