#pragma once

#include <memory>
#include <string>

#include "engine/events.h"
#include "engine/geometry.h"
#include "level_runtime/level_definition.h"

namespace level_runtime {

class LevelController;
class SlotClip;

// Pressing an inventory slot: examinable items open their inner view, every
// other item is dragged and, when let go, tried against the level's drop
// rules; and the exhausted-item rules that remove an examined item once
// everything has been taken out of it.
class DragDrop {
 public:
  explicit DragDrop(LevelController& gm) : gm_(gm) {}

  void downFun(engine::Event& event);
  void upFun(engine::Event& event);
  void upFun1(engine::Event& event);
  // Registers the release and pointer-leave handlers on the controller.
  void arm();
  void disarm();
  // The exhausted-item rules over the whole inventory (start of play).
  void inerwindowfun() { runExhausted(nullptr); }
  // The exhausted-item rules naming this item code (closing its inner view).
  void runExhaustedFor(const std::string& code) { runExhausted(&code); }

  bool clicked() const { return clicked_; }
  // The slot pressed last, while it exists.
  SlotClip* globalMc() const;

 private:
  void endPress();
  void runExhausted(const std::string* onlyCode);
  bool tryRule(const DropRule& rule, const std::string& code, const engine::Rect& released,
               SlotClip& slot);
  void applyHit(const DropRule& rule, SlotClip& slot);
  void finishGroup(const DropRule& rule);
  bool targetReady(engine::DisplayObject* target, const FrameRef& ready) const;
  void playPath(const std::string& path, const FrameRef& from);

  LevelController& gm_;
  bool clicked_ = false;
  std::weak_ptr<engine::DisplayObject> globalMc_;
  std::weak_ptr<engine::DisplayObject> dragGhost_;
};

}  // namespace level_runtime
