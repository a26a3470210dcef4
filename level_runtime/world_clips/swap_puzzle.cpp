/*
 * Lets the player swap the frames shown by two tiles until the row equals the target order. Frame
 * 1 sets the start order and arms the tiles; clicked handles pairs of clicks and compares the
 * result. A match disarms the tiles, sets the solved flag and, after a delay, plays frame 2, which
 * shows the next scene, and on to the stop on frame 3.
 */
#include "level_runtime/world_clips/swap_puzzle.h"

namespace level_runtime {

SwapPuzzle::SwapPuzzle(LevelServices& services, SwapMember member)
    : WorldClip(services, 3), member_(std::move(member)) {
  applyArt(*this, member_.art);
  for (std::size_t i = 0; i < member_.start.size(); ++i) {
    ClipArt art = member_.tileArt;
    int frames = member_.tileFrames;
    // With tiles 64 wide, they start at 8, 80, 152 and so on.
    double x = 8 + static_cast<double>(i) * (art.area.w + 8);
    place(member_.prefix + std::to_string(i + 1), 1, 3, [art, frames, x] {
      auto t = engine::make<engine::Clip>(frames);
      applyArt(*t, art);
      // A raw pointer, because an owning one stored in the tile's own action would keep the tile
      // alive for good.
      t->setFrameAction(1, [raw = t.get()] { raw->stop(); });
      t->x = x;
      t->y = 28;
      return t;
    });
  }
  addWork(1, [this] {
    stop();
    // Drops a half-made choice when frame 1 is entered again.
    clicks_ = 0;
    for (std::size_t i = 0; i < member_.start.size(); ++i)
      if (engine::Clip* t = tile(i)) {
        t->gotoAndStop(member_.start[i]);
        armClick(*t, [this, i] { clicked(i); });
      }
  });
  addWork(2, [this] { this->services().showScene(member_.sceneAtFrame2); });
  addWork(3, [this] { stop(); });
}

engine::Clip* SwapPuzzle::tile(std::size_t index) const {
  return child<engine::Clip>(member_.prefix + std::to_string(index + 1));
}

std::vector<int> SwapPuzzle::tileFrames() const {
  std::vector<int> frames;
  for (std::size_t i = 0; i < member_.start.size(); ++i) {
    engine::Clip* t = tile(i);
    // A missing tile reads as 0, which keeps its place in the list so the indexes still match.
    frames.push_back(t ? t->currentFrame() : 0);
  }
  return frames;
}

bool SwapPuzzle::tilesLive() const {
  for (std::size_t i = 0; i < member_.start.size(); ++i) {
    engine::Clip* t = tile(i);
    if (!t || !t->hasListener(engine::EventType::Click, kClickKey)) return false;
  }
  return true;
}

// The first click remembers a tile, the second swaps. From 4 2 3 1 5, clicking tiles 1 and 3 gives
// 3 2 4 1 5; then 2 and 5, 3 and 4, 4 and 5 lead to 3 5 1 2 4. Clicking the same tile twice only
// drops the choice.
void SwapPuzzle::clicked(std::size_t index) {
  engine::Clip* clickedTile = tile(index);
  if (!clickedTile) return;
  if (clicks_ == 0) {
    rememberedTile_ = index;
    rememberedFrame_ = clickedTile->currentFrame();
    clicks_ = 1;
    return;
  }
  clicks_ = 0;
  if (engine::Clip* first = tile(rememberedTile_); first && rememberedTile_ != index) {
    first->gotoAndStop(clickedTile->currentFrame());
    // The first tile has already changed, so its old picture comes from the remembered frame.
    clickedTile->gotoAndStop(rememberedFrame_);
  }
  if (tileFrames() != member_.target) return;
  // Stops further swaps during the delay, which would otherwise break the solved order.
  for (std::size_t i = 0; i < member_.start.size(); ++i)
    if (engine::Clip* t = tile(i)) disarm(*t);
  services().setFlag(member_.solvedFlag, true);
  after(member_.delayMs, [this] { gotoAndPlay(2); });
}

}  // namespace level_runtime
