/*
 * Adds a row of counted buttons to an ordered slot receiver. The base class fills the holes and
 * brings the clip to frame 2, where its own work stops the clip before the work added here arms
 * the buttons. Presses are then counted until they equal the wanted counts; that sets the solved
 * flag and, after a delay, plays on to frame 3, where the pick-up is offered.
 */
#include "level_runtime/world_clips/press_count_puzzle.h"

#include <algorithm>

namespace level_runtime {

SlotReceiverMember PressCountPuzzle::receiverOf(const PressCountMember& member) {
  SlotReceiverMember receiver;
  receiver.ordered = true;
  receiver.parts = member.holes;
  receiver.totalFrames = 3;
  receiver.labels = {{"end", 2}};
  receiver.endFrame = 2;
  receiver.delayMs = member.delayMs;
  receiver.art = member.art;
  PickupOffer pickup = member.pickup;
  // Overrides whatever frame the member gives: the pick-up belongs to the frame after the
  // receiver's end state.
  pickup.frame = 3;
  receiver.pickups = {pickup};
  return receiver;
}

// The base is built before the member is moved from, so receiverOf still reads full data. counts_
// takes its size from member_ and must stay declared after it.
PressCountPuzzle::PressCountPuzzle(LevelServices& services, PressCountMember member)
    : SlotReceiverClip(services, receiverOf(member)),
      member_(std::move(member)),
      counts_(member_.buttons.size(), 0) {
  for (std::size_t i = 0; i < member_.buttons.size(); ++i) {
    ClipArt art = member_.buttonArt;
    double x = 40 + static_cast<double>(i) * (art.area.w + 20);
    place(member_.buttons[i], 2, 2, [art, x] {
      auto b = engine::make<engine::Clip>(1);
      applyArt(*b, art);
      b->x = x;
      b->y = 120;
      return b;
    });
  }
  addWork(2, [this] {
    std::fill(counts_.begin(), counts_.end(), 0);
    this->services().setHintVisible(member_.hideHint, false);
    if (this->services().flag(member_.solvedFlag)) {
      gotoAndStop(3);
      return;
    }
    for (std::size_t i = 0; i < member_.buttons.size(); ++i)
      if (auto* b = childByName(member_.buttons[i])) armClick(*b, [this, i] { press(i); });
  });
  addWork(3, [this] {
    stop();
    this->services().enabletrue();
  });
}

bool PressCountPuzzle::buttonsLive() const {
  return std::all_of(member_.buttons.begin(), member_.buttons.end(), [this](const std::string& n) {
    auto* b = childByName(n);
    return b && b->hasListener(engine::EventType::Click, kClickKey);
  });
}

// Needs one wanted count per button, since both vectors share the index and are compared whole.
// With counts {2, 3}, two presses on the first button give {2, 0}; a third resets to {0, 0} and is
// not itself counted.
void PressCountPuzzle::press(std::size_t button) {
  // A press on a button that is full starts the counts over.
  if (counts_[button] >= member_.counts[button]) {
    std::fill(counts_.begin(), counts_.end(), 0);
    return;
  }
  ++counts_[button];
  if (counts_ != member_.counts) return;
  // Disarmed at once, so that no press can change the counts during the delay.
  for (const auto& name : member_.buttons)
    if (auto* b = childByName(name)) disarm(*b);
  services().setFlag(member_.solvedFlag, true);
  after(member_.delayMs, [this] { play(); });
}

}  // namespace level_runtime
