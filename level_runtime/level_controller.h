/*
 * Ties the parts of a running level together behind two interfaces, one for the host and one for
 * world clips. Most calls are passed straight to the part that owns the matter, while state and
 * record changes go through the controller so that data_ and the current record are used together.
 * The parts reach one another through the accessors here.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "level_runtime/completion.h"
#include "level_runtime/drag_drop.h"
#include "level_runtime/game_screen.h"
#include "level_runtime/hints.h"
#include "level_runtime/inventory.h"
#include "level_runtime/inventory_scroll.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/level_data.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/level_services.h"
#include "level_runtime/level_sounds.h"
#include "level_runtime/navigation.h"
#include "level_runtime/play_clock.h"
#include "level_runtime/start_screens.h"

namespace level_runtime {

// A forward declaration is enough here, because the class only stores a weak pointer to the root
// and returns a raw one.
class LevelRoot;

// The timeline through which a level runs: the screens "start", "inst",
// "game" and "cong" and, between "game" and "cong", the level's scenes, all
// built from a LevelDefinition. It holds the level's state and record and
// hands the services of its parts to world clips; each part owns its own
// state.
class LevelController : public contract::LevelControllerContract, public LevelServices {
 public:
  LevelController(std::shared_ptr<const LevelDefinition> definition, std::weak_ptr<LevelRoot> root);
  ~LevelController() override;

  // Host-facing contract.
  void soundreset() override { clock_.soundreset(); }
  engine::TextField* txtCoins() override;
  // Null on any frame but the start frame, even if a child of that name exists.
  engine::Clip* sharedPopup() override;
  amf3::Value stateValue(const std::string& name) const override;
  std::vector<int> inventoryPictures() const override { return inventory_.pictures(); }
  std::string clockText() const override { return clock_.shown(); }

  // Services for world clips and level content.
  void playsound(const std::string& name) override;
  // Locks input for the whole level, children included. Whoever calls it must see to it that
  // enabletrue follows on each way out, as the inventory's pick-up does.
  void enablefalse() override;
  void enabletrue() override;
  // Returns while the picture is still on its way. Callers must not expect takenFlag to be set or
  // the slot to be filled yet.
  void clickFunction(int picture, const std::string& takenFlag) override {
    inventory_.clickFunction(picture, takenFlag);
  }
  void visiblefalse(int picture) override { inventory_.visiblefalse(picture); }
  void visibletrue(int picture) override { inventory_.visibletrue(picture); }
  bool flag(const std::string& name) const override { return data_.flag(name); }
  // Passes the current record along with the value, whereas flag reads from data_ alone.
  void setFlag(const std::string& name, bool value) override;
  int counter(const std::string& name) const override { return data_.counter(name); }
  void setCounter(const std::string& name, int value) override;
  void showScene(const std::string& label) override { navigation_.showScene(label); }
  // This is the timeline's label, so outside the scenes it can also be "start", "inst", "game" or
  // "cong".
  std::string currentScene() const override { return currentLabel(); }
  engine::DisplayObject* sceneObject(const std::string& name) override {
    return navigation_.sceneObject(name);
  }
  void setHintVisible(int number, bool visible) override { hints_.setHintVisible(number, visible); }
  void removel() override;
  void endLevel() override;
  contract::HostShellContract* host() override;
  void updateCoins() override;
  const ClipStyle& clipStyle() const override { return def_->clipStyle; }
  int levelNumber() const { return def_->number; }

  // Record and state.
  void call();
  // Starts a new empty record and stores it with the host if there is one. This is also what
  // sharedobj.clear runs.
  void clean();
  void resets() { data_.resets(); }
  void sharedfun();
  LevelData& data() { return data_; }
  const LevelData& data() const { return data_; }
  // Do not keep this reference: call and clean put another object into sharedobj.data, and later
  // writes through an old reference would miss the current record.
  amf3::Object& record() { return *sharedobj.data; }
  // True once the record has the "saved" key, which the inventory writes when a picked-up item
  // lands.
  bool hasGameInProgress() const { return sharedobj.data && sharedobj.data->has("saved"); }
  const LevelDefinition& definition() const { return *def_; }
  // Null once the root is gone. The temporary lock ends with the call, so the pointer does not
  // keep the root alive and should not be stored.
  LevelRoot* root() const { return root_.lock().get(); }
  const std::string& language() const;

  // The parts.
  StartScreens& screens() { return screens_; }
  GameScreen& gameScreen() { return gameScreen_; }
  Navigation& navigation() { return navigation_; }
  const Navigation& navigation() const { return navigation_; }
  Inventory& inventory() { return inventory_; }
  const Inventory& inventory() const { return inventory_; }
  InventoryScroll& scroll() { return scroll_; }
  const InventoryScroll& scroll() const { return scroll_; }
  DragDrop& dragDrop() { return dragDrop_; }
  const DragDrop& dragDrop() const { return dragDrop_; }
  PlayClock& clock() { return clock_; }
  const PlayClock& clock() const { return clock_; }
  Hints& hints() { return hints_; }
  Completion& completion() { return completion_; }
  LevelSounds& sounds() { return sounds_; }

  // A named object of the shown game screen or scene (first match), or null.
  engine::DisplayObject* screenObject(const std::string& name) const;
  template <class T>
  T* screenObject(const std::string& name) const {
    // The search goes by name alone and takes the first match. If that object is of another type
    // the result is null, even if a later one would fit.
    return dynamic_cast<T*>(screenObject(name));
  }

  // For timers and tweens that may outlive the controller.
  std::weak_ptr<LevelController> weakSelf();

  void onFirstAdded() override;

 private:
  void buildTimeline();

  // Must stay the first member: data_ and sounds_ are built from it, and members are constructed
  // in the order of declaration. The scene pointers in the timeline's lambdas also rely on it.
  std::shared_ptr<const LevelDefinition> def_;
  // Weak, so that the controller does not keep its root alive. host() and language() cope with its
  // absence.
  std::weak_ptr<LevelRoot> root_;
  // The working copy of flags and counters that play reads. It is filled from the record by
  // sharedfun or set back by resets.
  LevelData data_;
  LevelSounds sounds_;
  StartScreens screens_;
  GameScreen gameScreen_;
  Navigation navigation_;
  // Holds a reference back to this controller, as scroll_ does, so the controller has to stay at
  // one address for as long as they live.
  Inventory inventory_;
  InventoryScroll scroll_;
  DragDrop dragDrop_;
  PlayClock clock_;
  Hints hints_;
  Completion completion_;
};

}  // namespace level_runtime
