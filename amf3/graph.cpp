#include "amf3/graph.h"

#include <vector>

namespace amf3 {

void dismantle(const Value& value) {
  // Move the children out first, then clear: nothing is freed while it is walked.
  std::vector<Value> pending{value};
  while (!pending.empty()) {
    Value v = std::move(pending.back());
    pending.pop_back();
    if (auto object = v.asObject()) {
      for (const auto& member : object->members()) pending.push_back(member.second);
      object->clear();
    } else if (auto array = v.asArray()) {
      for (auto& element : array->dense) pending.push_back(std::move(element));
      for (auto& entry : array->associative) pending.push_back(std::move(entry.second));
      array->dense.clear();
      array->associative.clear();
    }
  }
}

}  // namespace amf3
