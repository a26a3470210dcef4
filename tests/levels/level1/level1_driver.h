#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "level_runtime/level_contract.h"
#include "levels/level1/names.h"

namespace level1_test {

// A host that keeps the level's record and counts what the level asks of it.
class FakeHost : public contract::HostShellContract {
 public:
  FakeHost() {
    for (auto& slot : Game) slot = amf3::makeObject();
  }
  void responseFun() override {}
  void storeData1(contract::Record record) override {
    Game[1] = std::move(record);
    ++stores;
  }
  void MainMenu() override { calls.push_back("MainMenu"); }
  void main_langfun() override {}
  void shared_object(int n) override { calls.push_back(level1::named("shared_object ", n)); }
  void checkRFun() override { calls.push_back("checkRFun"); }
  void rFun() override {}
  void mutefun() override { effectsoundoff = !effectsoundoff; }
  void walkthroughFun(int) override {}
  void deductHintPuzzleCoins(int, int, contract::ResultCallback) override {}
  void deductSkipPuzzleCoins(int, int, contract::ResultCallback) override {}
  int stores = 0;
  std::vector<std::string> calls;
};

// Sounds asked for, by name.
class RecordingAudio : public engine::AudioSink {
 public:
  void registerSound(const std::string& name, engine::SoundData data) override {
    known.push_back(name);
    lengths.push_back(data.samples.size());
  }
  bool hasSound(const std::string& name) const override {
    return std::find(known.begin(), known.end(), name) != known.end();
  }
  void play(const std::string& name, double) override { played.push_back(name); }
  void stopAll() override {}
  std::vector<std::string> known;
  std::vector<std::size_t> lengths;
  std::vector<std::string> played;
};

// The built module, loaded the way the host loads it.
class Module {
 public:
  explicit Module(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(dlerror());
  }
  ~Module() { dlclose(handle_); }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  const contract::LevelModuleInfo* info() const {
    auto entry = reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle_, QUARROWIN_LEVEL_ENTRY_NAME));
    return entry ? entry() : nullptr;
  }

 private:
  void* handle_;
};

// Plays level 1 as a person would: taps on what is shown, drags of inventory
// slots onto things, waits. Every step fails loudly when the thing to touch is
// not on screen, so a script that passes is a road a player can take.
class Driver {
 public:
  Driver(const Module& module, engine::Engine& engine, FakeHost& host,
         std::string language = "english")
      : engine_(engine), host_(host), language_(std::move(language)) {
    module.info()->makeRoot(&root_);
    engine_.stage().addChild(root_);
    enter();
  }
  ~Driver() {
    if (root_) root_->removeFromParent();
  }

  // The host's hand-shake, as at every load of the module.
  void enter() {
    root_->getAccess(&host_, {}, language_);
    gm_ = root_->gameMc();
    if (!gm_) throw std::runtime_error("no controller");
  }
  // Unloads and loads the level again over the host's saved record.
  void reload(const Module& module) {
    root_->removeFromParent();
    root_.reset();
    module.info()->makeRoot(&root_);
    engine_.stage().addChild(root_);
    enter();
  }

  contract::LevelControllerContract& gm() { return *gm_; }
  std::string scene() const { return gm_->currentLabel(); }
  amf3::Value state(const std::string& name) const { return gm_->stateValue(name); }
  bool flag(const std::string& name) const {
    amf3::Value v = state(name);
    return v.isBool() && v.asBool();
  }
  int number(const std::string& name) const {
    amf3::Value v = state(name);
    return static_cast<int>(v.asInt());
  }
  std::vector<int> inventory() const { return gm_->inventoryPictures(); }
  bool holds(int picture) const {
    auto inv = inventory();
    return std::find(inv.begin(), inv.end(), picture) != inv.end();
  }

  void wait(int ms) { engine_.advanceBy(ms); }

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
    if (!o) fail("nothing named " + path + " in " + scene());
    engine::Point p = reachablePoint(*o, path);
    engine_.pointerMove(p);
    engine_.pointerDown(p);
    engine_.pointerUp(p);
    wait(50);
  }
  void tapTimes(const std::string& path, int times) {
    for (int i = 0; i < times; ++i) tap(path);
  }
  // Presses an inventory item (opening its inner view when it has one).
  void pressItem(int picture) {
    engine::DisplayObject& s = slotShowing(picture);
    engine::Point p = reachablePoint(s, level1::named("slot of ", picture));
    engine_.pointerDown(p);
    engine_.pointerUp(p);
    wait(50);
  }
  // Rests the pointer on an inventory item.
  void hover(int picture) {
    engine::DisplayObject& s = slotShowing(picture);
    engine_.pointerMove(reachablePoint(s, level1::named("slot of ", picture)));
    wait(50);
  }
  int frameOf(const std::string& path) const {
    engine::DisplayObject* o = screenObject(path);
    engine::Clip* clip = o ? o->asClip() : nullptr;
    return clip ? clip->currentFrame() : 0;
  }
  // Drags an inventory item to a point of the stage and lets go.
  void dragTo(int picture, engine::Point to) {
    engine::DisplayObject& s = slotShowing(picture);
    engine::Point from = reachablePoint(s, level1::named("slot of ", picture));
    engine_.pointerDown(from);
    for (int i = 1; i <= 8; ++i)
      engine_.pointerMove({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
    engine_.pointerUp(to);
    wait(50);
  }
  // Drags an inventory item onto the visible centre of a thing in the scene.
  void drag(int picture, const std::string& target) {
    engine::DisplayObject& s = slotShowing(picture);
    engine::Point from = reachablePoint(s, level1::named("slot of ", picture));
    engine::DisplayObject* t = sceneObject(target);
    if (!t || !t->effectivelyVisible()) fail("no visible " + target + " in " + scene());
    engine::Rect b = t->stageBounds();
    engine::Point to = b.center();
    engine_.pointerDown(from);
    for (int i = 1; i <= 8; ++i)
      engine_.pointerMove({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
    engine_.pointerUp(to);
    wait(50);
  }
  // Taps every pick-up of these names that is offered, waiting for each flight.
  void take(std::initializer_list<const char*> paths) {
    for (const char* p : paths) {
      tap(p);
      wait(800);
    }
  }
  void back() {
    tap("downbtn");
    wait(100);
  }
  void closeView() {
    tap("closeBtn");
    wait(100);
  }
  void go(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      tap(n);
      wait(100);
    }
  }

  void dumpSlots(const char* when) {
    std::fprintf(stderr, "%s:", when);
    for (int n = 1; n <= 10; ++n) {
      auto* o = gm_->findDescendant(level1::named("i", n));
      std::fprintf(stderr, " %d%s", o->asClip()->currentFrame(), o->visible ? "" : "h");
    }
    std::fprintf(stderr, "\n");
  }
  [[noreturn]] void fail(const std::string& why) const {
    std::ostringstream s;
    s << why << " (scene " << scene() << ", inventory";
    for (int p : inventory()) s << ' ' << p;
    s << ")";
    throw std::runtime_error(s.str());
  }

 private:
  bool reaches(engine::DisplayObject* hit, const engine::DisplayObject& o) const {
    for (engine::DisplayObject* h = hit; h; h = h->parent())
      if (h == &o) return true;
    return false;
  }

  engine::Point reachablePoint(engine::DisplayObject& o, const std::string& what) {
    if (!o.effectivelyVisible()) fail(what + " is not shown");
    engine::Rect b = o.stageBounds();
    engine::Point c = b.center();
    if (reaches(engine_.hitTest(c), o)) return c;
    for (int gy = 1; gy < 8; ++gy)
      for (int gx = 1; gx < 8; ++gx) {
        engine::Point p{b.x + b.w * gx / 8, b.y + b.h * gy / 8};
        if (reaches(engine_.hitTest(p), o)) return p;
      }
    engine::DisplayObject* top = engine_.hitTest(c);
    fail(what + " cannot be reached by the pointer at " + std::to_string(c.x) + "," +
         std::to_string(c.y) + ": " + (top ? top->name() : std::string("nothing")) + " is there");
  }

  // The slot that shows a picture, scrolled into view with the scroll bar's
  // knob when it lies outside the panel.
  engine::DisplayObject& slotShowing(int picture) {
    auto inv = inventory();
    auto it = std::find(inv.begin(), inv.end(), picture);
    if (it == inv.end()) fail(level1::named("item ", picture) + " is not in the inventory");
    int n = static_cast<int>(it - inv.begin()) + 1;
    engine::DisplayObject* s = gm_->findDescendant(level1::named("i", n));
    if (!s) fail(level1::named("no slot i", n));
    for (int attempt = 0; attempt < 40 && !inView(*s); ++attempt) scrollTowards(*s);
    if (!inView(*s)) fail(level1::named("slot i", n) + " cannot be scrolled into view");
    return *s;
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
    engine_.pointerDown(p);
    wait(300);
    engine_.pointerUp(p);
    wait(600);
  }

  engine::Engine& engine_;
  FakeHost& host_;
  std::shared_ptr<contract::LevelRootContract> root_;
  contract::LevelControllerContract* gm_ = nullptr;
  std::string language_;
};

}  // namespace level1_test
