/*
 * A five-place sliding puzzle whose state lives entirely in the tiles' frames: frame 1 is the
 * empty place and frames 2 to 5 are pictures. Frame 1 of the clip deals kStart and arms the tiles,
 * clicked() swaps a picture into an empty neighbour and compares shown() with kSolution, and a
 * match sets puzzlesolved6 and plays frames 2 to 9, where the magnifier is offered. With the flag
 * already set, the clip goes straight to frame 9 and arms nothing.
 */
#include "levels/level81/sliding_tile_puzzle.h"

#include "level_runtime/text_util.h"
#include "levels/level81/frame_steps.h"
#include "levels/level81/item_table.h"

namespace level81 {

using level_runtime::FrameStep;
using level_runtime::numbered;

const std::array<std::vector<int>, 5>& SlidingTilePuzzle::neighbours() {
  // Each link is listed from both ends, so a move can be undone; the grooves slidingTiles() draws
  // must match it.
  static const std::array<std::vector<int>, 5> graph = {
      std::vector<int>{2, 3, 4}, {1, 3, 5}, {1, 2, 4, 5}, {1, 3, 5}, {4, 3, 2}};
  return graph;
}

SlidingTilePuzzle::SlidingTilePuzzle(level_runtime::LevelServices& services, SlidingTileArt art)
    : WorldClip(services, kFrames) {
  applyArt(*this, art.board);
  for (int n = 1; n <= 5; ++n) {
    engine::Rect box = art.tiles[static_cast<std::size_t>(n - 1)];
    engine::Clip::Painter painter = art.tilePainter;
    place(numbered("i", n), 1, 1, [box, painter] {
      auto t = engine::make<engine::Clip>(5);
      t->stop();
      t->setArtRect(box);
      t->setPainter(painter);
      return t;
    });
  }
  addWork(1, [this] {
    stop();
    if (this->services().flag("puzzlesolved6")) {
      gotoAndStop(kFrames);
      return;
    }
    for (int n = 1; n <= 5; ++n)
      if (engine::Clip* t = tile(n)) {
        t->gotoAndStop(kStart[static_cast<std::size_t>(n - 1)]);
        armClick(*t, [this, n] { clicked(n); });
      }
  });
  FrameStep end = steps::at(kFrames);
  end.stop = true;
  addSteps({steps::lockAt(2, {"slide"}), steps::unlockAt(8, {9}), end});
  level_runtime::PickupOffer magnifier;
  magnifier.child = "pt15";
  magnifier.frame = kFrames;
  magnifier.item.picture = 15;
  magnifier.item.takenFlag = takenFlags()[15];
  magnifier.item.art = art.magnifier;
  placePickups({magnifier});
}

engine::Clip* SlidingTilePuzzle::tile(int n) const { return child<engine::Clip>(numbered("i", n)); }

std::array<int, 5> SlidingTilePuzzle::shown() const {
  std::array<int, 5> out{};
  for (int n = 1; n <= 5; ++n)
    if (engine::Clip* t = tile(n)) out[static_cast<std::size_t>(n - 1)] = t->currentFrame();
  return out;
}

void SlidingTilePuzzle::clicked(int n) {
  services().playsound("click");
  engine::Clip* k = tile(n);
  if (!k) return;
  // From the start, tapping i2 finds i1 empty: i1 takes frame 2 and i2 becomes frame 1.
  if (k->currentFrame() != 1)
    for (int j : neighbours()[static_cast<std::size_t>(n - 1)]) {
      engine::Clip* empty = tile(j);
      if (!empty || empty->currentFrame() != 1) continue;
      empty->gotoAndStop(k->currentFrame());
      k->gotoAndStop(1);
      break;
    }
  if (shown() != kSolution) return;
  for (int t = 1; t <= 5; ++t)
    if (engine::Clip* c = tile(t)) disarm(*c);
  // Set ahead of the delay, so the win does not depend on the animation running.
  services().setFlag("puzzlesolved6", true);
  after(300, [this] { gotoAndPlay(2); });
}

}  // namespace level81
