#pragma once

#include <string>

namespace level_runtime {

// How a level's world clips of every kind behave where levels differ. A level
// hands its style to the runtime in its definition.
struct ClipStyle {
  // Played on every click of a lock's wheel and of a click-reveal's button.
  std::string clickSound;
  // Pick-ups and click-reveal buttons answer a press instead of a click.
  bool takeOnPress = false;
  // Pick-ups, locks and click-reveals switch input on at their first frame.
  bool unlockAtFirstFrame = false;
  // A wheel that reaches its last frame goes to frame 1 at once, so it rests
  // on frames 1 to T-1. Otherwise a click on the last frame shows frame 1.
  bool wheelSkipsLastFrame = false;
  // A lock switches input off at once when solved.
  bool lockAtSolve = false;
  // Between a lock's solving click and its opening.
  int solveDelayMs = 300;
  // Between a click-reveal's click and its opening (0: at once).
  int revealDelayMs = 0;
  // A click-reveal's button keeps answering in the open state (it then only
  // repeats the click sound).
  bool rearmWhenOpen = false;
};

}  // namespace level_runtime
