#pragma once

#include <functional>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

struct PickupMember {
  PickupItem item;
  // A clip of its own offers itself at its first frame; a pick-up child is
  // offered by its parent at the parent's end state.
  bool ownClip = true;
};

// A thing that goes into the inventory when clicked. The taken flag is set by
// the controller's clickFunction when the flight ends, not by the click.
class PickupClip : public WorldClip {
 public:
  PickupClip(LevelServices& services, PickupMember member);

  // Hidden when taken; otherwise clickable (or its click area is).
  void offer();
  bool armed() const { return armed_; }
  const PickupMember& member() const { return member_; }
  void setOnTaken(std::function<void()> fn) { onTaken_ = std::move(fn); }

 private:
  engine::DisplayObject* clickTarget();
  void take();

  PickupMember member_;
  bool armed_ = false;
  std::function<void()> onTaken_;
};

}  // namespace level_runtime
