#pragma once

#include <functional>

#include "engine/clip.h"
#include "engine/events.h"

namespace level_runtime {

class LevelController;

// The start screen (play, continue and the continue-or-new-game popup) and
// the instructions, up to the game screen.
class StartScreens {
 public:
  explicit StartScreens(LevelController& gm) : gm_(gm) {}

  // Both screens on the controller's timeline.
  void place();
  void startEntry();
  void instEntry();
  void playfn();
  void continuefun();
  // Reset, a new empty record to the host, then the instructions.
  void newGame();
  void backfn();
  // After the hand-shake: the continue button shows a game in progress.
  void showContinue(bool inProgress);

 private:
  void placeStartScreen();
  void placeInstructions();
  void armStartButton(engine::DisplayObject* button, const engine::ListenerKey& key,
                      std::function<void()> action);
  void armInstBack(engine::Clip& back);
  void startClickSound();

  LevelController& gm_;
};

}  // namespace level_runtime
