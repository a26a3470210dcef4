#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

// The second stage of a two-stage reveal: it stops at the first stage's end
// (the middle state) until a second event plays it on.
struct RevealSecondStage {
  std::vector<std::string> trigger;  // set: the middle state shows the final state at once
  int playFrom = 0;                  // 0: plays on from the middle frame
  int endFrame = 0;                  // final state (0: last frame)
};

struct RevealMember {
  int totalFrames = 2;
  FrameLabels labels = {};
  // All set: the clip shows its end state at its first frame. Empty: always.
  std::vector<std::string> trigger = {};
  int endFrame = 0;  // end state of the first stage (0: last frame)
  std::optional<RevealSecondStage> second = {};
  // Members that start themselves play from startFrame when the trigger is set
  // and their done flag (if any) is not; with the done flag set too, they show
  // the end state.
  bool startsItself = false;
  std::string doneFlag = {};
  int startFrame = 2;
  std::vector<FrameStep> steps = {};
  std::vector<PickupOffer> pickups = {};
  std::vector<ChildPlacement> children = {};
  ClipArt art{{0, 0, 200, 200}, {}};
};

// An animation that plays once when a flag is set (mostly by a drop rule).
class RevealClip : public WorldClip {
 public:
  RevealClip(LevelServices& services, RevealMember member);

  // The drop rule that set the trigger plays the clip from frame 2.
  void start() { gotoAndPlay(member_.startFrame); }
  // The second event: plays from the second stage's frame, or on.
  void playSecondStage();
  int endFrame() const;
  int finalFrame() const;
  const RevealMember& member() const { return member_; }

 private:
  RevealMember member_;
};

}  // namespace level_runtime
