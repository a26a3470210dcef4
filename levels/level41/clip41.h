#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level_runtime/level_services.h"
#include "level_runtime/world_clips/world_clip.h"

namespace level41 {

using Services = level_runtime::LevelServices;
using Ptr = engine::DisplayObjectPtr;
using Painter = engine::Clip::Painter;

// A close-up clip of level 41: the controller's steps are bound to its frames
// (first-frame and end steps), one-shot delays end in nothing once the scene
// has been left, and pick-ups are offered at a frame.
class Clip41 : public level_runtime::WorldClip {
 public:
  Clip41(Services& services, int frames, engine::Rect area, Painter painter);

  void onFrame(int frame, std::function<void()> step) { addWork(frame, std::move(step)); }
  void onFirst(std::function<void()> step) { onFrame(1, std::move(step)); }
  void onLast(std::function<void()> step) { onFrame(totalFrames(), std::move(step)); }
  void later(int ms, std::function<void()> fn) { after(ms, std::move(fn)); }
  void arm(engine::DisplayObject& target, std::function<void()> fn, bool onPress = false) {
    armClick(target, std::move(fn), onPress);
  }
  void unarm(engine::DisplayObject& target) { disarm(target); }
  void offer(const std::vector<level_runtime::PickupOffer>& offers) { placePickups(offers); }
  void labels(const level_runtime::FrameLabels& l) { addLabels(l); }
  static bool armed(const engine::DisplayObject& target);
};

// A plain clip of `frames` frames, stopped at frame 1 when made, drawn by a
// painter that sees its frame.
std::shared_ptr<engine::Clip> partClip(int frames, engine::Rect area, Painter painter);

// Adds a child under a name at a position.
engine::DisplayObject* addNamed(engine::DisplayObject& parent, const std::string& name, Ptr child,
                                double x = 0, double y = 0);

// The level-41 pick-up offered at a clip's end state: child `obj1`.
level_runtime::PickupOffer obj1Offer(int picture, const std::string& takenFlag, int frame,
                                     engine::Point at, double size = 90);
// A pick-up item drawn as its picture in a square of `size`.
level_runtime::PickupItem pickupItem(int picture, const std::string& takenFlag, double size);

// A hit area that draws nothing.
Ptr hitArea(engine::Rect area);
// The area a dragged item must touch: only its bounds count, so it takes no
// taps from what it covers.
Ptr dropArea(engine::Rect area);

}  // namespace level41
