/*
 * Offers an item for clicking, hands it to the services when taken, and hides it if its taken flag
 * is already set. A clip of its own makes the offer on its first frame; otherwise the parent calls
 * offer, which may run again to read the flag anew.
 */
#include "level_runtime/world_clips/pickup_clip.h"

namespace level_runtime {

PickupClip::PickupClip(LevelServices& services, PickupMember member)
    : WorldClip(services, 1), member_(std::move(member)) {
  applyArt(*this, member_.item.art);
  addWork(1, [this] {
    stop();
    if (!member_.ownClip) return;
    if (style().unlockAtFirstFrame) this->services().enabletrue();
    offer();
  });
}

engine::DisplayObject* PickupClip::clickTarget() {
  if (member_.item.clickArea.empty()) return this;
  // Looked up anew on each call; null while the clip has no parent or no sibling bears that name.
  return parent() ? parent()->childByName(member_.item.clickArea) : nullptr;
}

void PickupClip::offer() {
  engine::DisplayObject* target = clickTarget();
  if (services().flag(member_.item.takenFlag)) {
    visible = false;
    // The click area may be a sibling, which hiding this clip does not affect, so it has to be
    // disarmed separately.
    if (target) disarm(*target);
    armed_ = false;
    return;
  }
  visible = true;
  if (!target) return;
  armClick(
      *target, [this] { take(); }, style().takeOnPress);
  armed_ = true;
}

void PickupClip::take() {
  // Clearing armed_ before anything else makes a repeated call do nothing, so one offer yields one
  // item.
  if (!armed_) return;
  armed_ = false;
  if (engine::DisplayObject* target = clickTarget()) disarm(*target);
  services().playsound("itemcollect");
  services().clickFunction(member_.item.picture, member_.item.takenFlag);
  visible = false;
  if (onTaken_) onTaken_();
}

}  // namespace level_runtime
