#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "level_runtime/level_contract.h"
#include "level_runtime/text_util.h"

namespace level81_test {

using level_runtime::numbered;

// A host that keeps the level's record, pays hints from its coins and records
// what the level asks of it.
class FakeHost : public contract::HostShellContract {
 public:
  FakeHost() {
    for (auto& slot : Game) slot = amf3::makeObject();
    totalCoins = 100;
  }
  void responseFun() override {}
  void storeData1(contract::Record record) override {
    Game[81] = std::move(record);
    ++stores;
  }
  void MainMenu() override { calls.push_back("MainMenu"); }
  void main_langfun() override { calls.push_back("main_langfun"); }
  void shared_object(int n) override { calls.push_back(numbered("shared_object ", n)); }
  void checkRFun() override { calls.push_back("checkRFun"); }
  void rFun() override {}
  void mutefun() override { effectsoundoff = !effectsoundoff; }
  void walkthroughFun(int) override {}
  // The hint panel: pays at once when the coins suffice, else closes.
  void deductHintPuzzleCoins(int, int, contract::ResultCallback answer) override {
    calls.push_back("deductHintPuzzleCoins");
    bool paid = totalCoins >= REQUIRED_HINT_PUZZLE_COINS;
    if (paid) totalCoins -= REQUIRED_HINT_PUZZLE_COINS;
    answer(paid);
  }
  void deductSkipPuzzleCoins(int, int, contract::ResultCallback answer) override { answer(false); }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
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
  int plays(const std::string& name) const {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }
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

// Plays level 81 as a person would: taps on what is shown, drags of inventory
// slots onto things, waits. Every step fails loudly when the thing to touch is
// not on screen or not reachable by the pointer, so a script that passes is a
// road a player can take.
class Driver {
 public:
  using RootMaker = std::function<void(std::shared_ptr<contract::LevelRootContract>*)>;
  // The level from the built module, loaded as the host loads it.
  Driver(const Module& module, engine::Engine& engine, FakeHost& host)
      : Driver([&module](auto* out) { module.info()->makeRoot(out); }, engine, host) {}
  // The level from any maker of its root (the content linked into a test).
  Driver(RootMaker maker, engine::Engine& engine, FakeHost& host)
      : maker_(std::move(maker)), engine_(engine), host_(host) {
    load();
  }
  ~Driver() {
    if (root_) root_->removeFromParent();
  }

  void load(const std::string& language = "english") {
    if (root_) root_->removeFromParent();
    root_.reset();
    maker_(&root_);
    engine_.stage().addChild(root_);
    root_->getAccess(&host_, {}, language);
    gm_ = root_->gameMc();
    if (!gm_) throw std::runtime_error("no controller");
  }

  contract::LevelControllerContract& gm() { return *gm_; }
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
  void wait(int ms) { engine_.advanceBy(ms); }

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

  // Continues the game the host holds.
  void continueGame() {
    tap("continuebtn");
    wait(100);
  }
  // New game from the start screen, through the instructions, into main1.
  void newGame() {
    tap("playbtn");
    if (scene() == "start") tap("btnPlay");  // a saved game is replaced
    tap("backbtn");
    wait(100);
  }

  void tap(const std::string& path) {
    engine::DisplayObject* o = screenObject(path);
    if (!o) fail("nothing named " + path);
    engine::Point p = reachablePoint(*o, path);
    engine_.pointerMove(p);
    engine_.pointerDown(p);
    engine_.pointerUp(p);
    wait(50);
  }
  void tapTimes(const std::string& path, int times) {
    for (int i = 0; i < times; ++i) tap(path);
  }
  // Goes through scenes by their buttons, one tap each.
  void go(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      tap(n);
      if (scene() != n) fail(std::string("the button ") + n + " did not lead there");
    }
  }
  void back() { tap("downbtn"); }
  void closeView() { tap("closeBtn"); }
  // Takes a pick-up and waits for its flight into the inventory.
  void take(std::initializer_list<const char*> paths) {
    for (const char* p : paths) {
      tap(p);
      wait(800);
    }
  }
  // Presses an inventory item (opening its inner view when it has one).
  void pressItem(int picture) {
    engine::DisplayObject& s = slotShowing(picture);
    engine::Point p = reachablePoint(s, numbered("slot of ", picture));
    engine_.pointerDown(p);
    engine_.pointerUp(p);
    wait(50);
  }
  // Drags an inventory item onto the centre of a thing in the scene.
  void drag(int picture, const std::string& target) {
    engine::DisplayObject& s = slotShowing(picture);
    engine::Point from = reachablePoint(s, numbered("slot of ", picture));
    engine::DisplayObject* t = sceneObject(target);
    if (!t || !t->effectivelyVisible()) fail("no visible " + target);
    engine::Point to = t->stageBounds().center();
    engine_.pointerDown(from);
    for (int i = 1; i <= 8; ++i)
      engine_.pointerMove({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
    engine_.pointerUp(to);
    wait(50);
  }
  // Turns a lock's wheel N<n> on by some clicks.
  void turn(int wheel, int clicks) { tapTimes(numbered("N", wheel), clicks); }

  [[noreturn]] void fail(const std::string& why) const {
    std::ostringstream s;
    s << why << " (scene " << scene() << ", inventory";
    for (int p : inventory()) s << ' ' << p;
    s << ")";
    throw std::runtime_error(s.str());
  }

 private:
  static bool reaches(engine::DisplayObject* hit, const engine::DisplayObject& o) {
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
    fail(what + " cannot be reached by the pointer: " + (top ? top->name() : "nothing") +
         " is there");
  }

  engine::DisplayObject& slotShowing(int picture) {
    auto inv = inventory();
    auto it = std::find(inv.begin(), inv.end(), picture);
    if (it == inv.end()) fail(numbered("item ", picture) + " is not in the inventory");
    int n = static_cast<int>(it - inv.begin()) + 1;
    engine::DisplayObject* s = gm_->findDescendant(numbered("i", n));
    if (!s) fail(numbered("no slot i", n));
    for (int attempt = 0; attempt < 40 && !inView(*s); ++attempt) scrollTowards(*s);
    if (!inView(*s)) fail(numbered("slot i", n) + " cannot be scrolled into view");
    return *s;
  }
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

  RootMaker maker_;
  engine::Engine& engine_;
  FakeHost& host_;
  std::shared_ptr<contract::LevelRootContract> root_;
  contract::LevelControllerContract* gm_ = nullptr;
};

}  // namespace level81_test
