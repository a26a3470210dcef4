/*
 * Replaces a record's members in bulk, finding repeated keys by sorting indices rather than the
 * members, so the given order survives.
 */
#include "amf3/value.h"

#include <algorithm>
#include <numeric>

namespace amf3 {

bool Object::setMembers(std::vector<std::pair<std::string, Value>> members) {
  std::vector<std::size_t> order(members.size());
  std::iota(order.begin(), order.end(), 0);
  // Stability keeps equal keys in given order: a=1, b=2, a=3 sorts to indices 0, 2, 1, so place 0
  // takes 3, place 2 is dropped and the result is a=3, b=2.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return members[a].first < members[b].first;
  });
  std::vector<bool> dropped(members.size(), false);
  bool repeated = false;
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i + 1;
    while (j < order.size() && members[order[j]].first == members[order[i]].first) ++j;
    if (j - i > 1) {
      repeated = true;
      // The first place keeps the last value.
      members[order[i]].second = std::move(members[order[j - 1]].second);
      for (std::size_t k = i + 1; k < j; ++k) dropped[order[k]] = true;
    }
    i = j;
  }
  members_.clear();
  members_.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i)
    if (!dropped[i]) members_.push_back(std::move(members[i]));
  return repeated;
}

}  // namespace amf3
