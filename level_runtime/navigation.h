#pragma once

#include <memory>
#include <string>

#include "engine/display_object.h"
#include "engine/events.h"
#include "level_runtime/level_definition.h"

namespace level_runtime {

class LevelController;
class SlotClip;

// Moving between the level's scenes: the tap handler zoomFun that routes by
// instance name, the framework's part of every scene's entry, and the three
// fields that remember where back and close lead.
class Navigation {
 public:
  explicit Navigation(LevelController& gm) : gm_(gm) {}

  void zoomFun(engine::Event& event);
  // What a tap on an object of this name does.
  void route(const std::string& name);
  // Registers zoomFun on the controller; disarm unregisters it.
  void arm();
  void disarm();

  // Shows the scene of the label; a label the timeline lacks changes nothing.
  void showScene(const std::string& label);
  // The scene the game screen opens: the saved one when it is a scene of the
  // level, otherwise the level's first room.
  std::string openingScene() const;
  // The start of play: lastFrame and lastobj emptied, and backFrame where the
  // level says so.
  void startOfPlay();

  // Made when a scene's frame is entered; kept as the scene shown.
  engine::DisplayObjectPtr makeScene(const SceneDef& scene);
  // The framework's entry steps of a scene, then the level's own.
  void sceneEntry(const SceneDef& scene);
  // A named object of the scene shown now (the scene itself, a path below
  // it, then anything below the controller), or null.
  engine::DisplayObject* sceneObject(const std::string& name);
  // A '/'-joined path below the scene shown now ("" is the scene), or null.
  engine::DisplayObject* scenePath(const std::string& path) const;

  // Opens an examined item's inner view from the scene shown, hiding its slot.
  void openInnerView(SlotClip& slot, const std::string& label);
  // Compaction moved the hidden examined item to this slot.
  void examinedSlotMoved(const std::string& slotName) { lastobj_ = slotName; }

  const std::string& backFrame() const { return backFrame_; }
  const std::string& lastFrame() const { return lastFrame_; }
  const std::string& lastobj() const { return lastobj_; }

 private:
  void closeInnerView();

  LevelController& gm_;
  std::string backFrame_;
  std::string lastFrame_;
  std::string lastobj_;
  std::weak_ptr<engine::DisplayObject> scene_;
};

}  // namespace level_runtime
