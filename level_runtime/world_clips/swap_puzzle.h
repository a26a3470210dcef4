#pragma once

#include <string>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level_runtime {

struct SwapMember {
  std::string prefix = "n";               // tiles n1..n5
  std::vector<int> start{4, 2, 3, 1, 5};  // frame each tile shows at the start
  std::vector<int> target{3, 5, 1, 2, 4};
  int tileFrames = 5;
  std::string solvedFlag = "Chit4";
  int delayMs = 300;
  std::string sceneAtFrame2 = "zoom34";
  ClipArt art{{0, 0, 380, 120}, {}};
  ClipArt tileArt{{0, 0, 64, 64}, {}};
};

// Five tiles whose pictures the player swaps two at a time. The arrangement is
// not kept: every entry starts from the start order, also once solved.
// Frames: 1 rest, 2 leads to the next scene, 3 stop.
class SwapPuzzle : public WorldClip {
 public:
  SwapPuzzle(LevelServices& services, SwapMember member);

  engine::Clip* tile(std::size_t index) const;
  std::vector<int> tileFrames() const;
  int remembered() const { return clicks_; }
  bool tilesLive() const;

 private:
  void clicked(std::size_t index);

  SwapMember member_;
  int clicks_ = 0;
  std::size_t rememberedTile_ = 0;
  int rememberedFrame_ = 0;
};

}  // namespace level_runtime
