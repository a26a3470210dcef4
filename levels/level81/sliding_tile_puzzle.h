#pragma once

#include <array>
#include <vector>

#include "level_runtime/world_clips/world_clip.h"

namespace level81 {

struct SlidingTileArt {
  level_runtime::ClipArt board;
  // Tile i1..i5, in stage coordinates; each tile draws its frame's picture.
  std::array<engine::Rect, 5> tiles;
  engine::Clip::Painter tilePainter;
  level_runtime::ClipArt magnifier;
};

// P6 on zoom11: five tiles on a fixed neighbour graph, one of them empty
// (frame 1). A tapped tile slides into its first empty neighbour.
class SlidingTilePuzzle : public level_runtime::WorldClip {
 public:
  static constexpr int kFrames = 9;
  static constexpr std::array<int, 5> kStart{1, 2, 3, 4, 5};
  static constexpr std::array<int, 5> kSolution{3, 4, 1, 5, 2};
  // Neighbours of tile i1..i5 (1-based), searched in this order.
  static const std::array<std::vector<int>, 5>& neighbours();

  SlidingTilePuzzle(level_runtime::LevelServices& services, SlidingTileArt art);

  engine::Clip* tile(int n) const;
  // The frames the tiles show, i1..i5.
  std::array<int, 5> shown() const;

 private:
  void clicked(int n);
};

}  // namespace level81
