/*
 * Builds the level's timeline from its definition and passes control to the parts as frames are
 * entered. Each screen and scene gets a label, its objects and a frame action that calls the part
 * in charge. The working state lives in data_ and the save record in sharedobj; call joins the two
 * when a record is taken from the root. endLevel disarms the parts before it moves to the "cong"
 * frame.
 */
#include "level_runtime/level_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_root.h"
#include "level_runtime/screen_art.h"

namespace level_runtime {

// The parts receive a reference to a controller that is still being constructed. weakSelf is empty
// at this stage too, because no shared pointer owns the object yet.
LevelController::LevelController(std::shared_ptr<const LevelDefinition> definition,
                                 std::weak_ptr<LevelRoot> root)
    : def_(std::move(definition)),
      root_(std::move(root)),
      data_(def_->state),
      sounds_(*def_),
      screens_(*this),
      gameScreen_(*this),
      navigation_(*this),
      inventory_(*this),
      scroll_(*this),
      dragDrop_(*this),
      clock_(*this),
      hints_(*this),
      completion_(*this) {
  setName("gameMc");
  // Releases anywhere over the level reach the controller.
  setArtRect(layout::kStage);
  stop();
  buildTimeline();
  // With this setting, clear is in place from the start and call later leaves it as it is.
  // Otherwise call installs it on first use.
  if (def_->recordHolderOnce) {
    sharedobj.data = amf3::makeObject();
    sharedobj.clear = [this] { clean(); };
  }
}

LevelController::~LevelController() = default;

std::weak_ptr<LevelController> LevelController::weakSelf() {
  return std::static_pointer_cast<LevelController>(weak_from_this().lock());
}

void LevelController::onFirstAdded() {
  Clip::onFirstAdded();
  stop();
}

void LevelController::buildTimeline() {
  const LevelDefinition& d = *def_;
  // The timeline must reach the highest frame in use. Level 41 has frames 1, 11, 21 and 99, so it
  // gets 99 frames unless a scene lies further out.
  int total = std::max({d.startFrame, d.instFrame, d.gameFrame, d.congFrame});
  // The game screen spans the frames up to the last scene, or just its own frame when there are no
  // scenes.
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

  screens_.place();
  completion_.place();
  for (const auto& s : d.scenes) {
    // The lambdas keep a pointer into def_->scenes. It stays valid because the definition is const
    // and the controller holds it.
    const SceneDef* scene = &s;
    place("scene", s.frame, s.frame, [this, scene] { return navigation_.makeScene(*scene); });
  }
  gameScreen_.place(lastScene);

  setFrameAction(d.startFrame, [this] { screens_.startEntry(); });
  setFrameAction(d.instFrame, [this] { screens_.instEntry(); });
  setFrameAction(d.gameFrame, [this] { gameScreen_.gameEntry(); });
  setFrameAction(d.congFrame, [this] { completion_.congEntry(); });
  for (const auto& s : d.scenes) {
    const SceneDef* scene = &s;
    setFrameAction(s.frame, [this, scene] { navigation_.sceneEntry(*scene); });
  }
}

const std::string& LevelController::language() const {
  // The result is returned by reference, so the fallback for a missing root must outlive the call.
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
  // Without a root or a stored record, play goes on with an empty record of its own.
  sharedobj.data = r && r->bbj ? r->bbj : amf3::makeObject();
  if (!sharedobj.clear) sharedobj.clear = [this] { clean(); };
  // Read before the record can be replaced below. A record without the "saved" key counts as no
  // game: the state is reset and a fresh object takes its place.
  bool inProgress = sharedobj.data->has("saved");
  if (!inProgress) {
    data_.resets();
    sharedobj.data = amf3::makeObject();
  } else {
    sharedfun();
  }
  if (currentFrame() == def_->startFrame) screens_.showContinue(inProgress);
}

void LevelController::sharedfun() {
  // The state is loaded first, since the limits below apply to the loaded counts. Drop rules of
  // other forms are passed over.
  data_.sharedfun(*sharedobj.data);
  // A count the game never writes (below none or past what its drop rule
  // takes) would leave the rule refusing for ever and its goal out of reach.
  for (const DropRule& rule : def_->drops)
    if (rule.form == DropForm::Counter) data_.boundCounter(rule.counter, rule.limit);
}

// Replaces the record and hands the same object to the host, so both sides go on with one record.
// The state in data_ is not reset here; resets does that.
void LevelController::clean() {
  sharedobj.data = amf3::makeObject();
  if (auto* h = host()) h->storeData1(sharedobj.data);
}

amf3::Value LevelController::stateValue(const std::string& name) const {
  // The level's own state comes first, so a state member with one of the names below hides the
  // controller's value. Unknown names give undefined.
  amf3::Value v = data_.value(name);
  if (!v.isUndefined()) return v;
  if (name == "backFrame") return navigation_.backFrame();
  if (name == "lastFrame") return navigation_.lastFrame();
  if (name == "lastobj") return navigation_.lastobj();
  if (name == "nums") return scroll_.nums();
  if (name == "sount") return clock_.sount();
  if (name == "pausevar") return pausevar;
  if (name == "clicked") return dragDrop_.clicked();
  if (name == "inventaryitemcount") return inventory_.inventaryitemcount();
  return {};
}

// ---- Sound, input lock, coins, end of play -----------------------------------

void LevelController::playsound(const std::string& name) {
  auto* h = host();
  // Despite its name, effectsoundoff must be true for a sound to play; with false, or without a
  // host, the call does nothing.
  if (!h || !h->effectsoundoff) return;
  sounds_.play(name, 0.8);
}

// The lock is a plain switch and does not count calls: a single enabletrue lifts it however often
// it was set.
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
  // Does nothing while the coin text is off screen or there is no host.
  if (field && h) field->setText(std::to_string(h->totalCoins));
}

void LevelController::removel() {
  if (!engine::Engine::exists()) return;
  engine::Engine::current().audio().stopAll();
  clock_.disarm();
  inventory_.disarm();
  dragDrop_.disarm();
  navigation_.disarm();
}

void LevelController::endLevel() {
  // Must come before the frame change: the inventory can unhook its slots only while their panel
  // still exists.
  removel();
  gotoAndStop("cong");
}

}  // namespace level_runtime
