#include "level_runtime/level_controller.h"
#include "level_runtime/text_util.h"

#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_root.h"
#include "level_runtime/screen_art.h"

namespace level_runtime {

LevelController::LevelController(std::shared_ptr<const LevelDefinition> definition,
                                 std::weak_ptr<LevelRoot> root)
    : def_(std::move(definition)), root_(std::move(root)), data_(def_->state) {
  setName("gameMc");
  // Releases anywhere over the level reach the controller.
  setArtRect(layout::kStage);
  stop();
  buildTimeline();
  if (def_->recordHolderOnce) {
    sharedobj.data = amf3::makeObject();
    sharedobj.clear = [this] { clean(); };
  }
}

LevelController::~LevelController() {
  if (!engine::Engine::exists()) return;
  auto& timers = engine::Engine::current().timers();
  timers.clear(id);
  timers.clear(startTimer_);
}

std::weak_ptr<LevelController> LevelController::weakSelf() {
  return std::static_pointer_cast<LevelController>(weak_from_this().lock());
}

void LevelController::onFirstAdded() {
  Clip::onFirstAdded();
  stop();
}

void LevelController::buildTimeline() {
  const LevelDefinition& d = *def_;
  int total = std::max({d.startFrame, d.instFrame, d.gameFrame, d.congFrame});
  int lastScene = d.gameFrame;
  for (const auto& s : d.scenes) {
    total = std::max(total, s.frame);
    lastScene = std::max(lastScene, s.frame);
  }
  setTotalFrames(total);
  addLabel("start", d.startFrame);
  addLabel("inst", d.instFrame);
  addLabel("game", d.gameFrame);
  addLabel("cong", d.congFrame);
  for (const auto& s : d.scenes) addLabel(s.label, s.frame);

  placeStartScreen();
  placeInstructions();
  placeCompletion();
  for (const auto& s : d.scenes) {
    const SceneDef* scene = &s;
    place("scene", s.frame, s.frame, [this, scene]() -> engine::DisplayObjectPtr {
      engine::DisplayObjectPtr made = scene->content ? scene->content(*this) : nullptr;
      if (!made) made = emptyScene(scene->label, scene->kind);
      scene_ = made;
      return made;
    });
  }
  placeGameScreen(d.gameFrame, lastScene);
  placeInterfaceBar(d.startFrame, lastScene);
  placePauseOverlay(lastScene);

  setFrameAction(d.startFrame, [this] { startEntry(); });
  setFrameAction(d.instFrame, [this] { instEntry(); });
  setFrameAction(d.gameFrame, [this] { gameEntry(); });
  setFrameAction(d.congFrame, [this] { congEntry(); });
  for (const auto& s : d.scenes) {
    const SceneDef* scene = &s;
    setFrameAction(s.frame, [this, scene] { sceneEntry(*scene); });
  }
}

const std::string& LevelController::language() const {
  static const std::string english = "english";
  LevelRoot* r = root();
  return r ? r->languge.label() : english;
}

contract::HostShellContract* LevelController::host() {
  LevelRoot* r = root();
  return r ? r->parentContainer : nullptr;
}

engine::DisplayObject* LevelController::screenObject(const std::string& name) const {
  return findDescendant(name);
}

engine::TextField* LevelController::txtCoins() {
  return screenObject<engine::TextField>("txtCoins");
}

engine::Clip* LevelController::sharedPopup() {
  return currentFrame() == def_->startFrame ? child<engine::Clip>("sharedPopup") : nullptr;
}

// ---- State and record -------------------------------------------------------

void LevelController::setFlag(const std::string& name, bool value) {
  data_.setFlag(name, value, record());
}

void LevelController::setCounter(const std::string& name, int value) {
  data_.setCounter(name, value, record());
}

void LevelController::call() {
  LevelRoot* r = root();
  sharedobj.data = r && r->bbj ? r->bbj : amf3::makeObject();
  if (!sharedobj.clear) sharedobj.clear = [this] { clean(); };
  bool inProgress = sharedobj.data->has("saved");
  if (!inProgress) {
    data_.resets();
    sharedobj.data = amf3::makeObject();
  } else {
    sharedfun();
  }
  if (currentFrame() != def_->startFrame) return;
  if (auto* button = child<engine::DisplayObject>(def_->continueButton)) {
    button->visible = inProgress;
    if (inProgress) armStartButton(button, "continuefun", [this] { continuefun(); });
  }
}

void LevelController::clean() {
  sharedobj.data = amf3::makeObject();
  if (auto* h = host()) h->storeData1(sharedobj.data);
}

amf3::Value LevelController::stateValue(const std::string& name) const {
  amf3::Value v = data_.value(name);
  if (!v.isUndefined()) return v;
  if (name == "backFrame") return backFrame;
  if (name == "lastFrame") return lastFrame;
  if (name == "lastobj") return lastobj;
  if (name == "nums") return nums;
  if (name == "sount") return sount;
  if (name == "pausevar") return pausevar;
  if (name == "clicked") return clicked;
  if (name == "inventaryitemcount") return inventaryitemcount;
  return {};
}

std::vector<int> LevelController::inventoryPictures() const {
  std::vector<int> out;
  if (content_.expired()) return out;
  for (const SlotClip* s : slots_)
    if (s->placed) out.push_back(s->currentFrame());
  return out;
}

// ---- Sound, input lock, coins ------------------------------------------------

void LevelController::playsound(const std::string& name) {
  auto* h = host();
  if (!h || !h->effectsoundoff || !engine::Engine::exists()) return;
  engine::Engine::current().audio().play(cat(name, def_->soundSuffix()), 0.8);
}

void LevelController::enablefalse() {
  mouseEnabled = false;
  mouseChildren = false;
}

void LevelController::enabletrue() {
  mouseEnabled = true;
  mouseChildren = true;
}

void LevelController::updateCoins() {
  auto* field = txtCoins();
  auto* h = host();
  if (field && h) field->setText(std::to_string(h->totalCoins));
}

// ---- Scenes ------------------------------------------------------------------

void LevelController::showScene(const std::string& label) {
  if (hasLabel(label)) gotoAndStop(label);
}

engine::DisplayObject* LevelController::sceneObject(const std::string& name) {
  auto scene = scene_.lock();
  if (!scene || scene->parent() != this) return nullptr;
  if (scene->name() == name) return scene.get();
  if (auto* found = scene->findPath(name)) return found;
  return findPath(name);
}

engine::DisplayObject* LevelController::scenePath(const std::string& path) const {
  auto scene = scene_.lock();
  if (!scene || scene->parent() != this) return nullptr;
  return path.empty() ? scene.get() : scene->findPath(path);
}

void LevelController::sceneEntry(const SceneDef& scene) {
  stop();
  if (scene.kind != SceneKind::Inner) {
    data_.setCurrentLabel(scene.label, record());
    record().set("saved", "saved");
  }
  if (scene.kind == SceneKind::CloseUp) backFrame = scene.backTarget;
  if (auto* down = screenObject("downbtn")) down->visible = scene.kind == SceneKind::CloseUp;
  if (auto* close = screenObject("closeBtn")) close->visible = scene.kind == SceneKind::Inner;
  if (scene.onEnter) scene.onEnter(*this);
}

void LevelController::endLevel() {
  removel();
  gotoAndStop("cong");
}

}  // namespace level_runtime
