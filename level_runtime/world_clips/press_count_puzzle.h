#pragma once

#include <string>
#include <vector>

#include "level_runtime/world_clips/slot_receiver_clip.h"

namespace level_runtime {

struct PressCountMember {
  // The two ball holes, filled in flag order by either ball.
  std::vector<ReceiverPartMember> holes;
  std::vector<std::string> buttons{"n1", "n2"};
  std::vector<int> counts{2, 3};  // presses each button needs
  std::string solvedFlag = "Chit3";
  int hideHint = 16;
  int delayMs = 300;
  PickupOffer pickup;  // offered at the last frame
  ClipArt art{{0, 0, 300, 240}, {}};
  ClipArt buttonArt{{0, 0, 60, 60}, {}};
};

// The box of the level-1 inner view: two ball holes, then two press buttons
// that open it once pressed the right number of times in any order.
// Frames: 1 rest, 2 "end" (buttons live), 3 open.
class PressCountPuzzle : public SlotReceiverClip {
 public:
  PressCountPuzzle(LevelServices& services, PressCountMember member);

  int count(std::size_t button) const { return counts_.at(button); }
  bool buttonsLive() const;

 private:
  static SlotReceiverMember receiverOf(const PressCountMember& member);
  void press(std::size_t button);

  PressCountMember member_;
  std::vector<int> counts_;
};

}  // namespace level_runtime
