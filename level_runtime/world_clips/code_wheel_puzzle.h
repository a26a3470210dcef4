#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

// One set of wheels and what solving it does.
struct WheelStage {
  std::string prefix = "n";  // children prefix1, prefix2, ...
  std::vector<int> targets;  // frame each wheel must show
  int wheelFrames = 10;
  std::vector<std::string> gate;
  std::string solvedFlag;
  std::vector<int> removes;  // pictures removed from the inventory at the solve
  std::string solveSound;    // level 41
  int openFrom = 2;          // the opening plays from this frame after the delay
  int endFrame = 0;          // the end state (0: last frame)
  ClipArt wheelArt{{0, 0, 40, 60}, {}};
  std::vector<engine::Point> wheelPositions;  // default: a row
};

struct CodeWheelMember {
  int totalFrames = 20;
  FrameLabels labels;
  WheelStage outer;
  // Two-stage lock: inner wheels live at the outer end state.
  std::optional<WheelStage> inner;
  // One-clip lock: the clip itself is the only wheel, solved on this frame.
  int oneClipTarget = 0;
  std::vector<FrameStep> steps;  // opening and end-state actions
  std::vector<PickupOffer> pickups;
  std::vector<ChildPlacement> children;
  ClipArt art{{0, 0, 300, 200}, {}};
};

// A lock of one to six wheels turned by clicks; it opens when every wheel shows
// its target while the gate flags hold.
class CodeWheelPuzzle : public WorldClip {
 public:
  CodeWheelPuzzle(LevelServices& services, CodeWheelMember member);

  const CodeWheelMember& member() const { return member_; }
  engine::Clip* wheel(const WheelStage& stage, std::size_t index) const;
  bool wheelsLive(const WheelStage& stage) const;

 private:
  int endFrameOf(const WheelStage& stage) const;
  void placeWheels(const WheelStage& stage, int from, int to);
  void armWheels(const WheelStage& stage);
  void disarmWheels(const WheelStage& stage);
  void turn(const WheelStage& stage, std::size_t index);
  bool solvedBy(const WheelStage& stage) const;
  void solve(const WheelStage& stage);
  void buildOneClip();

  CodeWheelMember member_;
};

}  // namespace level_runtime
