#pragma once

#include <string>

#include "engine/clip.h"
#include "level_runtime/level_definition.h"

namespace level_runtime {

// One inventory slot: frame N shows item picture N; it stays on the frame it
// is sent to.
class SlotClip : public engine::Clip {
 public:
  SlotClip(int frames, ItemDrawer drawer);
  std::string strName;
  bool placed = false;
};

// The picture that flies from the finger into the inventory, centred on its
// own origin.
class FlyClip : public engine::Clip {
 public:
  FlyClip(int picture, ItemDrawer drawer);
};

// A hint icon `hint<N>`: frame 1 closed, frame 2 the open hint, child
// `reduced` the price badge.
class HintClip : public engine::Clip {
 public:
  // The open hint's drawing, in the icon's coordinates.
  using HintArt = std::function<void(engine::Canvas&)>;
  HintClip(engine::Rect icon, HintArt openArt, int price = 5);
};

}  // namespace level_runtime
