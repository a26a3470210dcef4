#pragma once

#include <string>

#include "engine/timers.h"

namespace level_runtime {

class LevelController;

// The play clock of the game screen, its pause button and overlay, and the
// mute button. The clock counts the level's timeCount while the controller's
// pausevar is false.
class PlayClock {
 public:
  explicit PlayClock(LevelController& gm) : gm_(gm) {}
  ~PlayClock();

  // Starts the clock and arms the mute and pause buttons.
  void interaction();
  void timerfun();
  void pauseGame();
  void resetpause();
  void soundreset();
  void soundActions();
  // The mute button's frame from the host's sound switch.
  void setMuteFrame();
  // Stops the clock and unarms the mute and pause buttons.
  void disarm();

  // In play: from the game screen's start until the completion screen.
  bool sount() const { return sount_; }
  void setInPlay(bool inPlay) { sount_ = inPlay; }
  engine::TimerId id() const { return id_; }
  // The clock's text as shown last ("0:0", "02:06").
  const std::string& shown() const { return shown_; }

 private:
  LevelController& gm_;
  bool sount_ = false;
  engine::TimerId id_ = 0;
  std::string shown_;
};

}  // namespace level_runtime
