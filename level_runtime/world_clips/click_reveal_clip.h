#pragma once

#include <string>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

struct ClickRevealMember {
  int totalFrames = 2;
  FrameLabels labels;
  // A named button child; empty: the whole clip is the button (level 1).
  std::string button;
  ClipArt buttonArt{{0, 0, 80, 80}, {}};
  engine::Point buttonAt;
  std::string clickFlag;
  int revealFrame = 0;  // the revealed state (0: last frame)
  // Level 81: after the delay the clip shows the revealed state at once
  // instead of playing from frame 2.
  bool showRevealed = false;
  bool lockOnClick = false;  // one level-41 member
  // Sounds of a click beyond the level's own click sound (level 41).
  std::vector<std::string> extraSounds;
  std::vector<FrameStep> steps;
  std::vector<PickupOffer> pickups;
  std::vector<ChildPlacement> children;
  ClipArt art{{0, 0, 200, 200}, {}};
};

// A thing that opens with one click (a box, a pot, a book, a scroll).
class ClickRevealClip : public WorldClip {
 public:
  ClickRevealClip(LevelServices& services, ClickRevealMember member);

  int revealFrame() const;
  engine::DisplayObject* button();
  const ClickRevealMember& member() const { return member_; }

 private:
  void clicked();
  void open();

  ClickRevealMember member_;
};

}  // namespace level_runtime
