#pragma once

#include <string>

#include "engine/display_object.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/world_clips/clip_style.h"

namespace level_runtime {

// The services of a level controller, one role each, as world clips, hint
// icons and a level's own content call them.

// Sound: plays name + "_" + level number at volume 0.8 while effects are on.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void playsound(const std::string& name) = 0;
};

// Input lock of the controller (not counted).
class InputLock {
 public:
  virtual ~InputLock() = default;
  virtual void enablefalse() = 0;
  virtual void enabletrue() = 0;
};

// The inventory as level content changes it.
class InventoryAccess {
 public:
  virtual ~InventoryAccess() = default;
  virtual void clickFunction(int picture, const std::string& takenFlag) = 0;
  virtual void visiblefalse(int picture) = 0;
  virtual void visibletrue(int picture) = 0;
};

// Level state, written at once into the state and the live save record under
// the member's own name. Counters are saved as decimal text.
class LevelState {
 public:
  virtual ~LevelState() = default;
  virtual bool flag(const std::string& name) const = 0;
  virtual void setFlag(const std::string& name, bool value) = 0;
  virtual int counter(const std::string& name) const = 0;
  virtual void setCounter(const std::string& name, int value) = 0;
};

// The scene shown now, and the end of play.
class SceneControl {
 public:
  virtual ~SceneControl() = default;
  virtual void showScene(const std::string& label) = 0;
  virtual std::string currentScene() const = 0;
  // A named object of the scene shown now (first match below the controller),
  // or null.
  virtual engine::DisplayObject* sceneObject(const std::string& name) = 0;
  // Shows or hides the hint icon hint<N> of the scene shown now, if it has one.
  virtual void setHintVisible(int number, bool visible) = 0;
  // End of play: removel, then the completion screen "cong".
  virtual void removel() = 0;
  virtual void endLevel() = 0;
};

// The host and the level's own settings.
class HostAccess {
 public:
  virtual ~HostAccess() = default;
  // The host handed over by getAccess (null before it).
  virtual contract::HostShellContract* host() = 0;
  virtual void updateCoins() = 0;
  // How the level's world clips behave (from its definition).
  virtual const ClipStyle& clipStyle() const = 0;
};

// Every role: what a world clip is handed.
class LevelServices : public SoundPlayer,
                      public InputLock,
                      public InventoryAccess,
                      public LevelState,
                      public SceneControl,
                      public HostAccess {};

}  // namespace level_runtime
