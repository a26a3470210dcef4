#pragma once

#include "engine/display_object.h"
#include "engine/geometry.h"

namespace level_runtime {

class LevelController;

// The completion screen "cong" with the score, play again, and the
// controller's wrappers that forward calls to the host.
class Completion {
 public:
  explicit Completion(LevelController& gm) : gm_(gm) {}

  void place();
  // A rate button: a tap opens the store's rating page through the host.
  engine::DisplayObjectPtr rateButton(const engine::Rect& box, double textSize);
  void congEntry();
  void playagnfn();
  void checkRFun();
  void shared_object();
  void rFun();
  void ff();
  void sFun() {}

 private:
  LevelController& gm_;
};

}  // namespace level_runtime
