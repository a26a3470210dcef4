#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

// One part of a receiver: shows one placed item.
struct ReceiverPartMember {
  std::string name;  // "b1"
  std::string flag;  // "i22_Hit"
  int totalFrames = 15;
  int endFrame = 0;  // shown when the flag is set (0: last frame)
  // Level 81's sockets play on from frame 1 instead of from frame 2.
  bool playOn = false;
  std::vector<FrameStep> steps;  // input lock and unlock of its animation
  ClipArt art{{0, 0, 50, 50}, {}};
  engine::Point at;
};

class ReceiverPartClip : public WorldClip {
 public:
  using FrameHook = std::pair<int, std::function<void()>>;
  ReceiverPartClip(LevelServices& services, ReceiverPartMember part,
                   std::vector<FrameHook> hooks = {});
  int endFrame() const;
  const ReceiverPartMember& part() const { return part_; }

 private:
  ReceiverPartMember part_;
};

struct SlotReceiverMember {
  // Ordered: the items of a group are interchangeable and fill the parts in
  // the order of their flags. Keyed: each part is filled by its own drop.
  bool ordered = true;
  std::vector<ReceiverPartMember> parts;
  std::string partsHolder;  // child holding the parts ("A1"); empty: the clip itself
  int totalFrames = 2;
  FrameLabels labels;
  int endFrame = 0;   // end state with all parts filled (0: last frame)
  int delayMs = 300;  // between the last ordered fill and the opening
  // Keyed, level 1: a part reaching this frame while every part flag is set
  // plays the child `completionChild` from `completionFrom`.
  int completionFrame = 0;
  std::string completionChild;
  int completionFrom = 2;
  // Keyed, level 81: the receiver's own flag, set by its check when every part
  // is filled; the check runs when a part ends and at the first frame.
  std::string ownFlag;
  std::vector<FrameStep> steps;
  std::vector<PickupOffer> pickups;
  std::vector<ChildPlacement> children;
  ClipArt art{{0, 0, 240, 160}, {}};
};

// A target with two to six parts that dropped items fill; when all parts are
// filled it plays its reveal.
class SlotReceiverClip : public WorldClip {
 public:
  SlotReceiverClip(LevelServices& services, SlotReceiverMember member);

  // Ordered form: the flag the next drop fills, or "" when the receiver takes
  // none now (full, or not on its first frame).
  std::string nextFlag() const;
  // Ordered form: sets the next flag and plays its part; after the last one,
  // the receiver plays from frame 2 once the delay has passed. False when the
  // drop fills nothing.
  bool fillNext();
  // Keyed form: fills the named part when its flag is not yet set.
  bool fillPart(const std::string& name);
  // Level 81's check: with every part filled, sets the own flag and plays on.
  void btnchkfun();

  ReceiverPartClip* part(const std::string& name) const;
  bool allPartsFilled() const;
  int endFrame() const;
  const SlotReceiverMember& member() const { return member_; }

 private:
  void playPart(const ReceiverPartMember& part);

  SlotReceiverMember member_;
};

}  // namespace level_runtime
