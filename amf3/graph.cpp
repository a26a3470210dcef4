#include "amf3/graph.h"

#include <bit>
#include <unordered_map>
#include <utility>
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

bool sameGraph(const Value& a, const Value& b) {
  // Containers of a paired with those of b as they are met; a container met
  // again must meet its partner again.
  std::unordered_map<const void*, const void*> partner, partnerBack;
  std::vector<std::pair<const Value*, const Value*>> pending{{&a, &b}};
  auto pair = [&](const void* x, const void* y) {
    auto [it, inserted] = partner.emplace(x, y);
    auto [back, backInserted] = partnerBack.emplace(y, x);
    if (inserted != backInserted) return std::pair{false, false};
    if (!inserted) return std::pair{it->second == y && back->second == x, false};
    return std::pair{true, true};
  };
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    const auto& sx = x->storage();
    const auto& sy = y->storage();
    if (sx.index() != sy.index()) return false;
    if (auto* d = std::get_if<double>(&sx)) {
      if (std::bit_cast<std::uint64_t>(*d) != std::bit_cast<std::uint64_t>(std::get<double>(sy)))
        return false;
    } else if (auto* o = std::get_if<ObjectPtr>(&sx)) {
      const ObjectPtr& p = std::get<ObjectPtr>(sy);
      if (!*o || !p) {
        if (*o || p) return false;
        continue;
      }
      auto [consistent, first] = pair(o->get(), p.get());
      if (!consistent) return false;
      if (!first) continue;
      const Object& ox = **o;
      const Object& oy = *p;
      if (ox.className != oy.className || ox.sealedNames != oy.sealedNames ||
          ox.dynamic != oy.dynamic || ox.size() != oy.size())
        return false;
      for (std::size_t i = 0; i < ox.size(); ++i) {
        if (ox.members()[i].first != oy.members()[i].first) return false;
        pending.emplace_back(&ox.members()[i].second, &oy.members()[i].second);
      }
    } else if (auto* l = std::get_if<ArrayPtr>(&sx)) {
      const ArrayPtr& m = std::get<ArrayPtr>(sy);
      if (!*l || !m) {
        if (*l || m) return false;
        continue;
      }
      auto [consistent, first] = pair(l->get(), m.get());
      if (!consistent) return false;
      if (!first) continue;
      const Array& lx = **l;
      const Array& ly = *m;
      if (lx.dense.size() != ly.dense.size() || lx.associative.size() != ly.associative.size())
        return false;
      for (std::size_t i = 0; i < lx.dense.size(); ++i)
        pending.emplace_back(&lx.dense[i], &ly.dense[i]);
      for (std::size_t i = 0; i < lx.associative.size(); ++i) {
        if (lx.associative[i].first != ly.associative[i].first) return false;
        pending.emplace_back(&lx.associative[i].second, &ly.associative[i].second);
      }
    } else if (sx != sy) {
      return false;
    }
  }
  return true;
}

}  // namespace amf3
