#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/text_util.h"
#include "tests/levels/support/level_module.h"
#include "tests/levels/support/script_recorder.h"

namespace level_test {

// Plays a level as a person would: taps on what is shown, drags of inventory
// slots onto things, waits. Every step fails loudly when the thing to touch is
// not on screen or not reachable by the pointer, so a script that passes is a
// road a player can take. Each level's driver adds its own moves.
class LevelDriver {
 public:
  using RootMaker = std::function<void(std::shared_ptr<contract::LevelRootContract>*)>;
  // The level from the built module, loaded as the host loads it.
  LevelDriver(const Module& module, engine::Engine& engine, contract::HostShellContract& host,
              const std::string& language = "english")
      : LevelDriver(makerOf(module), engine, host, language) {}
  // The level from any maker of its root (the content linked into a test).
  LevelDriver(RootMaker maker, engine::Engine& engine, contract::HostShellContract& host,
              const std::string& language = "english")
      : engine_(engine), maker_(std::move(maker)), host_(host) {
    load(language);
  }
  ~LevelDriver() {
    if (root_) root_->removeFromParent();
  }
  LevelDriver(const LevelDriver&) = delete;
  LevelDriver& operator=(const LevelDriver&) = delete;

  // Makes the level's root again and gives it the host's hand-shake, as at
  // every load of the module.
  void load(const std::string& language = "english") {
    language_ = language;
    if (root_) root_->removeFromParent();
    root_.reset();
    maker_(&root_);
    engine_.stage().addChild(root_);
    root_->getAccess(&host_, {}, language);
    gm_ = root_->gameMc();
    if (!gm_) throw std::runtime_error("no controller");
  }
  // Unloads and loads the level again from a module over the host's saved
  // record, in the same language.
  void reload(const Module& module) {
    maker_ = makerOf(module);
    load(language_);
  }

  contract::LevelControllerContract& gm() { return *gm_; }
  const std::string& language() const { return language_; }
  std::string scene() const { return gm_->currentLabel(); }
  amf3::Value state(const std::string& name) const { return gm_->stateValue(name); }
  bool flag(const std::string& name) const {
    amf3::Value v = state(name);
    return v.isBool() && v.asBool();
  }
  std::vector<int> inventory() const { return gm_->inventoryPictures(); }
  bool holds(int picture) const {
    auto inv = inventory();
    return std::find(inv.begin(), inv.end(), picture) != inv.end();
  }
  void wait(int ms) {
    ScriptRecorder::get().wait(ms);
    engine_.advanceBy(ms);
  }

  // The shown scene's object at a path, or the game screen's object of a name.
  engine::DisplayObject* sceneObject(const std::string& path) const {
    auto* scene = gm_->childByName("scene");
    return scene ? scene->findPath(path) : nullptr;
  }
  engine::DisplayObject* screenObject(const std::string& name) const {
    if (auto* o = sceneObject(name)) return o;
    return gm_->findDescendant(name);
  }
  bool shown(const std::string& path) const {
    auto* o = screenObject(path);
    return o && o->effectivelyVisible();
  }

  // Taps the visible part of an object: a point where the pointer reaches it.
  void tap(const std::string& path) {
    engine::DisplayObject* o = screenObject(path);
    if (!o) fail("nothing named " + path);
    tapObject(*o, path);
  }
  void tapObject(engine::DisplayObject& o, const std::string& what) {
    engine::Point p = reachablePoint(o, what);
    ScriptRecorder::get().state(scene(), inventory());
    ScriptRecorder::get().tap(engine_, o);
    engine_.pointerMove(p);
    engine_.pointerDown(p);
    engine_.pointerUp(p);
    wait(50);
  }
  // A point where the pointer reaches a shown object, if there is one.
  std::optional<engine::Point> pointOn(const engine::DisplayObject& o) const {
    if (!o.effectivelyVisible()) return std::nullopt;
    engine::Rect b = o.stageBounds();
    engine::Point c = b.center();
    if (reaches(engine_.hitTest(c), o)) return c;
    for (int gy = 1; gy < 8; ++gy)
      for (int gx = 1; gx < 8; ++gx) {
        engine::Point p{b.x + b.w * gx / 8, b.y + b.h * gy / 8};
        if (reaches(engine_.hitTest(p), o)) return p;
      }
    return std::nullopt;
  }
  void tapTimes(const std::string& path, int times) {
    for (int i = 0; i < times; ++i) tap(path);
  }
  // Taps every pick-up of these names, waiting for each flight into the
  // inventory.
  void take(std::initializer_list<const char*> paths) {
    for (const char* p : paths) {
      tap(p);
      // The flight starts later when the column first scrolls its slot into view.
      for (int waited = 0; waited < 3000 && gm_->findDescendant("tweenMc"); waited += 50) wait(50);
      wait(300);
    }
  }
  // Presses an inventory item (opening its inner view when it has one).
  void pressItem(int picture) {
    engine::Point p = slotPoint(picture);
    ScriptRecorder::get().state(scene(), inventory());
    ScriptRecorder::get().tap(engine_, slotShowing(picture));
    engine_.pointerDown(p);
    engine_.pointerUp(p);
    wait(50);
  }
  // Drags an inventory item onto the visible centre of a thing in the scene.
  void drag(int picture, const std::string& target) {
    engine::Point from = slotPoint(picture);
    engine::DisplayObject* t = sceneObject(target);
    if (!t || !t->effectivelyVisible()) fail("no visible " + target);
    ScriptRecorder::get().state(scene(), inventory());
    ScriptRecorder::get().drag(engine_, slotShowing(picture), *t);
    slide(from, t->stageBounds().center());
  }

  [[noreturn]] void fail(const std::string& why) const {
    std::ostringstream s;
    s << why << " (scene " << scene() << ", inventory";
    for (int p : inventory()) s << ' ' << p;
    s << ")";
    throw std::runtime_error(s.str());
  }

 protected:
  // Where the pointer reaches the slot that shows a picture.
  engine::Point slotPoint(int picture) {
    return reachablePoint(slotShowing(picture), level_runtime::numbered("slot of ", picture));
  }
  // Presses at `from`, moves to `to` in steps and lets go there.
  void slide(engine::Point from, engine::Point to) {
    engine_.pointerDown(from);
    for (int i = 1; i <= 8; ++i)
      engine_.pointerMove({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
    engine_.pointerUp(to);
    wait(50);
  }

  engine::Point reachablePoint(engine::DisplayObject& o, const std::string& what) {
    if (!o.effectivelyVisible()) fail(what + " is not shown");
    if (std::optional<engine::Point> p = pointOn(o)) return *p;
    engine::Point c = o.stageBounds().center();
    engine::DisplayObject* top = engine_.hitTest(c);
    fail(what + " cannot be reached by the pointer at " + std::to_string(c.x) + "," +
         std::to_string(c.y) + ": " + (top ? top->name() : std::string("nothing")) + " is there");
  }

  // The slot that shows a picture, scrolled into view with the scroll bar's
  // arrows when it lies outside the panel.
  engine::DisplayObject& slotShowing(int picture) {
    using level_runtime::numbered;
    auto inv = inventory();
    auto it = std::find(inv.begin(), inv.end(), picture);
    if (it == inv.end()) fail(numbered("item ", picture) + " is not in the inventory");
    int n = static_cast<int>(it - inv.begin()) + 1;
    // The inventory's own slot: a scene may name its parts i1, i2 ... too.
    engine::DisplayObject* panel = gm_->findDescendant("mcContent");
    engine::DisplayObject* s = panel ? panel->findDescendant(numbered("i", n)) : nullptr;
    if (!s) fail(numbered("no slot i", n));
    for (int attempt = 0; attempt < 40 && !inView(*s); ++attempt) scrollTowards(*s);
    if (!inView(*s)) fail(numbered("slot i", n) + " cannot be scrolled into view");
    return *s;
  }

  engine::Engine& engine_;
  contract::LevelControllerContract* gm_ = nullptr;

 private:
  static RootMaker makerOf(const Module& module) {
    return [&module](std::shared_ptr<contract::LevelRootContract>* out) {
      module.info()->makeRoot(out);
    };
  }
  static bool reaches(engine::DisplayObject* hit, const engine::DisplayObject& o) {
    for (engine::DisplayObject* h = hit; h; h = h->parent())
      if (h == &o) return true;
    return false;
  }
  // Wholly inside the inventory panel's visible window.
  bool inView(const engine::DisplayObject& s) const {
    engine::Rect b = s.stageBounds();
    engine::DisplayObject* panel = gm_->findDescendant("mcContent");
    if (!panel || !panel->mask()) return false;
    engine::Rect window = panel->stageTransform().apply(*panel->mask());
    return b.y >= window.y && b.bottom() <= window.bottom();
  }
  void scrollTowards(const engine::DisplayObject& s) {
    engine::Rect b = s.stageBounds();
    engine::DisplayObject* panel = gm_->findDescendant("mcContent");
    double top = panel && panel->mask() ? panel->stageTransform().apply(*panel->mask()).y : 0;
    const char* arrow = b.y < top ? "mcUpLeft" : "mcDownRight";
    engine::DisplayObject* a = gm_->findDescendant(arrow);
    if (!a) fail("no scroll arrow");
    engine::Point p = reachablePoint(*a, arrow);
    ScriptRecorder::get().arrowHeld(engine_, *a, 300);
    engine_.pointerDown(p);
    wait(300);
    engine_.pointerUp(p);
    wait(600);
  }

  RootMaker maker_;
  std::shared_ptr<contract::LevelRootContract> root_;
  contract::HostShellContract& host_;
  std::string language_;
};

}  // namespace level_test
