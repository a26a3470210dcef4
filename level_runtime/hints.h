#pragma once

#include "engine/events.h"

namespace level_runtime {

class LevelController;

// The hint icons hint<N> of the scenes: free toggles, or paid through the
// host the first time, after which roll<N> keeps them free.
class Hints {
 public:
  explicit Hints(LevelController& gm) : gm_(gm) {}

  // Shows or hides hint<N> of the scene, closed and armed; its price badge
  // shows only while the hint is still to be paid for.
  void armHint(int number, bool visible);
  void setHintVisible(int number, bool visible);
  void roll1fun1(engine::Event& event);
  void roll1puzfun1(bool paid = true);

 private:
  LevelController& gm_;
};

}  // namespace level_runtime
