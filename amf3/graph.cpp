/*
 * Walks whole value graphs, either to empty their containers or to compare two of them in content
 * and sharing. Both walks keep a stack of pending values instead of recursing, so deep nesting
 * costs heap rather than call stack. Cycles end because an emptied container yields no more
 * children in the first, and a pair already matched is not descended into again in the second.
 */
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
      // Members are copied, so clear() drops only one of two holders and cannot set off a deep
      // chain of destructors.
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
  enum class Meeting { Different, Again, First };
  // Two containers of one kind (or two nulls) met at the same place.
  auto meet = [&](const void* x, const void* y) {
    if (!x || !y) return x == y ? Meeting::Again : Meeting::Different;
    auto [it, inserted] = partner.emplace(x, y);
    auto [back, backInserted] = partnerBack.emplace(y, x);
    // One side is new while the other already has a partner. With a = [p, p] and b = [q, r], p
    // pairs with r first, then meets q: p is known, q is not, so the sharing differs even if q and
    // r look alike.
    if (inserted != backInserted) return Meeting::Different;
    if (!inserted)
      return it->second == y && back->second == x ? Meeting::Again : Meeting::Different;
    return Meeting::First;
  };
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    const auto& sx = x->storage();
    const auto& sy = y->storage();
    if (sx.index() != sy.index()) return false;
    if (auto* d = std::get_if<double>(&sx)) {
      // Comparing bits makes a NaN equal to an identical NaN and keeps 0.0 apart from -0.0, the
      // reverse of ==.
      if (std::bit_cast<std::uint64_t>(*d) != std::bit_cast<std::uint64_t>(std::get<double>(sy)))
        return false;
    } else if (auto* o = std::get_if<ObjectPtr>(&sx)) {
      const Object* ox = o->get();
      const Object* oy = std::get<ObjectPtr>(sy).get();
      Meeting m = meet(ox, oy);
      if (m == Meeting::Different) return false;
      if (m == Meeting::Again) continue;
      // Equal sizes must be established here, since the loop below indexes both records with one
      // counter.
      if (ox->className != oy->className || ox->sealedNames != oy->sealedNames ||
          ox->dynamic != oy->dynamic || ox->size() != oy->size())
        return false;
      for (std::size_t i = 0; i < ox->size(); ++i) {
        if (ox->members()[i].first != oy->members()[i].first) return false;
        pending.emplace_back(&ox->members()[i].second, &oy->members()[i].second);
      }
    } else if (auto* l = std::get_if<ArrayPtr>(&sx)) {
      const Array* lx = l->get();
      const Array* ly = std::get<ArrayPtr>(sy).get();
      Meeting m = meet(lx, ly);
      if (m == Meeting::Different) return false;
      if (m == Meeting::Again) continue;
      if (lx->dense.size() != ly->dense.size() || lx->associative.size() != ly->associative.size())
        return false;
      for (std::size_t i = 0; i < lx->dense.size(); ++i)
        pending.emplace_back(&lx->dense[i], &ly->dense[i]);
      for (std::size_t i = 0; i < lx->associative.size(); ++i) {
        if (lx->associative[i].first != ly->associative[i].first) return false;
        pending.emplace_back(&lx->associative[i].second, &ly->associative[i].second);
      }
    } else if (sx != sy) {
      return false;
    }
  }
  return true;
}

}  // namespace amf3
