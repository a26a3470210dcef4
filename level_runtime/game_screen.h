#pragma once

#include "engine/timers.h"

namespace level_runtime {

class LevelController;

// The game screen: its bars, clock, coin text, buttons and inventory panel,
// the interface bar, the pause overlay, and the start of play.
class GameScreen {
 public:
  explicit GameScreen(LevelController& gm) : gm_(gm) {}
  ~GameScreen();

  // On the timeline up to the last scene's frame: the game screen from its
  // own frame, the interface bar from the start screen's, the pause overlay
  // over both.
  void place(int lastScene);
  void gameEntry();
  void startgame();

 private:
  void placeGameScreen(int from, int to);
  void placeInterfaceBar(int from, int to);
  void placePauseOverlay(int to);

  LevelController& gm_;
  engine::TimerId startTimer_ = 0;
};

}  // namespace level_runtime
