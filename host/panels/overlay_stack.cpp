/*
 * Keeps weak entries sorted by kind and replays that order onto the holder's children after each
 * add.
 */
#include "host/panels/overlay_stack.h"

#include <algorithm>

namespace host {

void OverlayStack::add(Overlay kind, const engine::DisplayObjectPtr& object) {
  if (!object) return;
  // Besides dead entries this drops the object's own earlier one, so adding it again moves it to
  // its new kind.
  std::erase_if(items_, [&](const auto& item) {
    auto held = item.second.lock();
    return !held || held == object;
  });
  items_.emplace_back(kind, object);
  // Kinds in order; within a kind, in the order added.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (object->parent() != &holder_) holder_.addChild(object);
  restack();
}

// Raising from lowest to highest leaves the last entry on top.
void OverlayStack::restack() {
  for (const auto& [kind, weak] : items_)
    if (auto held = weak.lock(); held && held->parent() == &holder_)
      holder_.bringToFront(held.get());
}

}  // namespace host
