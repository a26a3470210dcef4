#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/events.h"
#include "engine/shapes.h"
#include "engine/timers.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/level_data.h"
#include "level_runtime/level_definition.h"
#include "level_runtime/level_services.h"
#include "level_runtime/slot_clip.h"

namespace level_runtime {

class LevelRoot;
class ScrollBarControl;

constexpr int kSlotCount = 66;

// The timeline through which a level runs: the screens "start", "inst",
// "game" and "cong" and, between "game" and "cong", the level's scenes, all
// built from a LevelDefinition.
class LevelController : public contract::LevelControllerContract, public LevelServices {
 public:
  LevelController(std::shared_ptr<const LevelDefinition> definition, std::weak_ptr<LevelRoot> root);
  ~LevelController() override;

  // Host-facing contract.
  void soundreset() override;
  engine::TextField* txtCoins() override;
  engine::Clip* sharedPopup() override;
  amf3::Value stateValue(const std::string& name) const override;
  std::vector<int> inventoryPictures() const override;
  std::string clockText() const override { return clockShown_; }

  // Services for world clips and level content.
  void playsound(const std::string& name) override;
  void enablefalse() override;
  void enabletrue() override;
  void clickFunction(int picture, const std::string& takenFlag) override;
  void visiblefalse(int picture) override;
  void visibletrue(int picture) override;
  bool flag(const std::string& name) const override { return data_.flag(name); }
  void setFlag(const std::string& name, bool value) override;
  int counter(const std::string& name) const override { return data_.counter(name); }
  void setCounter(const std::string& name, int value) override;
  void showScene(const std::string& label) override;
  std::string currentScene() const override { return currentLabel(); }
  engine::DisplayObject* sceneObject(const std::string& name) override;
  void setHintVisible(int number, bool visible) override;
  void removel() override;
  void endLevel() override;
  contract::HostShellContract* host() override;
  void updateCoins() override;
  const ClipStyle& clipStyle() const override { return def_->clipStyle; }
  int levelNumber() const { return def_->number; }

  // Record and state.
  void call();
  void clean();
  void resets() { data_.resets(); }
  void sharedfun() { data_.sharedfun(*sharedobj.data); }
  LevelData& data() { return data_; }
  const LevelData& data() const { return data_; }
  amf3::Object& record() { return *sharedobj.data; }
  bool hasGameInProgress() const { return sharedobj.data && sharedobj.data->has("saved"); }
  const LevelDefinition& definition() const { return *def_; }
  LevelRoot* root() const { return root_.lock().get(); }
  const std::string& language() const;

  // Start and instructions screens.
  void playfn();
  void continuefun();
  void newGame();
  void backfn();
  void startgame();

  // Navigation.
  void zoomFun(engine::Event& event);
  void route(const std::string& name);
  std::string backFrame;
  std::string lastFrame;
  std::string lastobj;

  // Inventory.
  SlotClip* slot(int number) const;
  SlotClip* slotNamed(const std::string& name) const;
  int checkEmpyplace() const;
  void rearrange();
  void restore();
  void hideinventary();
  engine::Clip* mcContent() const;
  engine::Clip* mcContainer() const;
  double nums = 0;
  int inventaryitemcount = 0;
  std::vector<double> posXarray;
  std::vector<double> posYarray;

  // Drag, drop and inner views.
  void downFun(engine::Event& event);
  void upFun(engine::Event& event);
  void upFun1(engine::Event& event);
  void inerwindowfun();
  bool clicked = false;
  SlotClip* globalMc = nullptr;

  // Scroll.
  void update(double fraction);
  // The control made at game start on the drawn art, when the level's scroll
  // bar is adopted from art.
  std::shared_ptr<ScrollBarControl> mcScrollbar;

  // Play clock, pause and sound.
  void interaction();
  void timerfun();
  void pauseGame();
  void resetpause();
  void soundActions();
  bool sount = false;
  engine::TimerId id = 0;

  // Hints.
  // Shows or hides hint<N> of the scene, closed, armed, badge by its flag.
  void armHint(int number, bool visible);
  void roll1fun1(engine::Event& event);
  void roll1puzfun1(bool paid = true);

  // Completion and host wrappers.
  void playagnfn();
  void checkRFun();
  void shared_object();
  void rFun();
  void ff();
  void sFun() {}

  // A named object of the shown game screen or scene (first match), or null.
  engine::DisplayObject* screenObject(const std::string& name) const;
  template <class T>
  T* screenObject(const std::string& name) const {
    return dynamic_cast<T*>(screenObject(name));
  }

  void onFirstAdded() override;

 private:
  void buildTimeline();
  void placeStartScreen();
  void placeInstructions();
  void placeGameScreen(int from, int to);
  void placeInterfaceBar(int from, int to);
  void placeCompletion();
  // A rate button: a tap opens the store's rating page through the host.
  engine::DisplayObjectPtr rateButton(const engine::Rect& box, double textSize);
  void placePauseOverlay(int to);
  engine::DisplayObjectPtr makeInventoryPanel();

  void startEntry();
  void instEntry();
  void gameEntry();
  void sceneEntry(const SceneDef& scene);
  void congEntry();
  void armStartButton(engine::DisplayObject* button, const engine::ListenerKey& key,
                      std::function<void()> action);
  void startClickSound();
  void armInstBack(engine::Clip& back);
  void closeInnerView();
  void runExhausted(const std::string* onlyCode);
  void setMuteFrame();
  void hoverOver(SlotClip& slot);
  void hoverOut();

  // Drop rules.
  bool tryRule(const DropRule& rule, const std::string& code, const engine::Rect& released,
               SlotClip& slot);
  void applyHit(const DropRule& rule, SlotClip& slot);
  void finishGroup(const DropRule& rule);
  engine::DisplayObject* scenePath(const std::string& path) const;
  bool targetReady(engine::DisplayObject* target, const FrameRef& ready) const;
  void playPath(const std::string& path, const FrameRef& from);

  std::weak_ptr<LevelController> weakSelf();

  std::shared_ptr<const LevelDefinition> def_;
  std::weak_ptr<LevelRoot> root_;
  LevelData data_;
  std::string clockShown_;
  std::weak_ptr<engine::DisplayObject> content_;
  std::vector<SlotClip*> slots_;  // valid while content_ lives
  std::weak_ptr<engine::DisplayObject> scene_;
  std::weak_ptr<engine::DisplayObject> dragGhost_;
  engine::TimerId startTimer_ = 0;
};

}  // namespace level_runtime
