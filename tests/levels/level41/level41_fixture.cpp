/*
 * Plays the built level 41 module through the engine's pointer input and reads back what the level
 * shows and stores. load() has the module make a root, puts it on the stage and keeps its
 * controller in gm, which the lookups, flags and inventory go through, so it must run before them.
 * tap() and drag() turn an instance path into pointer events and tell the script recorder first.
 * Game time moves when wait() advances the engine, so each gesture ends with a short wait.
 */
#include "tests/levels/level41/level41_fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "platform/offscreen.h"

namespace level41_test {

// The call is logged before the outcome is chosen, so refused requests count too. Closed panels
// answer false, too few coins leave the callback uncalled, and otherwise the price is taken before
// the callback runs, so the level finds the new balance.
void FakeHost::deductHintPuzzleCoins(int, int, contract::ResultCallback cb) {
  calls.push_back("deductHintPuzzleCoins");
  if (closePanels) {
    cb(false);
    return;
  }
  if (totalCoins < REQUIRED_HINT_PUZZLE_COINS) return;  // the coins panel, no answer
  totalCoins -= REQUIRED_HINT_PUZZLE_COINS;
  cb(true);
}

void FakeHost::deductSkipPuzzleCoins(int, int, contract::ResultCallback cb) {
  calls.push_back("deductSkipPuzzleCoins");
  if (closePanels) {
    cb(false);
    return;
  }
  if (totalCoins < 25) return;
  totalCoins -= 25;
  cb(true);
}

Module::Module() {
  // RTLD_NOW resolves the module's functions here, so a missing one fails the load instead of a
  // later call. On failure info_ stays null, which load() reports.
  handle_ = dlopen(QUARROWIN_LEVEL41_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return;
  auto entry = reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle_, QUARROWIN_LEVEL_ENTRY_NAME));
  info_ = entry ? entry() : nullptr;
}

Module::~Module() {
  if (handle_) dlclose(handle_);
}

Level41Test::Level41Test() {
  engine.setAudio(&audio);
  module = std::make_unique<Module>();
}

Level41Test::~Level41Test() {
  // Members die in reverse order, the module before the engine. The root has to leave the stage
  // first, or the engine would still refer to an object whose code is unloaded.
  if (root) root->removeFromParent();
  root.reset();
}

void Level41Test::load() {
  ASSERT_TRUE(module->info()) << dlerror();
  if (root) root->removeFromParent();
  root.reset();
  module->info()->makeRoot(&root);
  ASSERT_TRUE(root);
  engine.stage().addChild(root);
  root->getAccess(&host, {}, "english");
  gm = root->gameMc();
  ASSERT_NE(gm, nullptr);
}

void Level41Test::reload() {
  tap("MainMeneumc");
  load();
}

void Level41Test::newGame() {
  tap("btnPlay");
  ASSERT_EQ(scene(), "inst");
  wait(1000);  // the back button stands still by then
  tap("backbtn");
  ASSERT_EQ(scene(), "main1");
}

void Level41Test::continueGame() {
  ASSERT_TRUE(shown("btnContinue"));
  tap("btnContinue");
}

engine::DisplayObject* Level41Test::find(const std::string& path) const {
  return gm ? gm->findPath(path) : nullptr;
}

engine::Clip* Level41Test::clip(const std::string& path) const {
  return dynamic_cast<engine::Clip*>(find(path));
}

bool Level41Test::shown(const std::string& path) const {
  auto* o = find(path);
  return o && o->effectivelyVisible();
}

void Level41Test::tapAt(engine::Point p) {
  engine.pointerDown(p);
  engine.pointerUp(p);
  wait(20);
}

void Level41Test::tap(const std::string& path) {
  auto* o = find(path);
  ASSERT_NE(o, nullptr) << path << " in " << scene();
  ASSERT_TRUE(o->effectivelyVisible()) << path << " in " << scene();
  // Where the pointer reaches it: a point of its bounds not covered by
  // anything else, as a player's tap.
  auto reaches = [o](engine::DisplayObject* hit) {
    // A hit on a child of the wanted object counts as a hit on the object, hence the climb through
    // the parents.
    for (engine::DisplayObject* h = hit; h; h = h->parent())
      if (h == o) return true;
    return false;
  };
  engine::Rect b = o->stageBounds();
  engine::Point at = b.center();
  // After the centre come 49 grid points at eighths of the bounds: a box 80 wide from x = 100 is
  // tried at 110, 120 and on to 170 in each row. The last point is tested by the assertion below.
  for (int i = 0; i < 49 && !reaches(engine.hitTest(at)); ++i)
    at = {b.x + b.w * (i % 7 + 1) / 8, b.y + b.h * (i / 7 + 1) / 8};
  ASSERT_TRUE(reaches(engine.hitTest(at))) << path << " in " << scene() << " is covered";
  // Recorded before the tap, which may change both the scene and the inventory.
  level_test::ScriptRecorder::get().state(scene(), inventory());
  level_test::ScriptRecorder::get().tap(engine, *o);
  tapAt(at);
}

void Level41Test::tapTimes(const std::string& path, int times) {
  for (int i = 0; i < times; ++i) tap(path);
}

int Level41Test::slotOf(int picture) const {
  for (int n = 1; n <= 66; ++n) {
    auto* s = clip("mcContent/mcContainer/i" + std::to_string(n));
    if (s && s->visible && s->currentFrame() == picture) return n;
  }
  return 0;
}

void Level41Test::drag(int picture, const std::string& path) {
  int n = slotOf(picture);
  ASSERT_NE(n, 0) << "item " << picture << " not in the inventory";
  auto* slot = find("mcContent/mcContainer/i" + std::to_string(n));
  auto* target = find(path);
  ASSERT_NE(target, nullptr) << path;
  level_test::ScriptRecorder::get().state(scene(), inventory());
  level_test::ScriptRecorder::get().drag(engine, *slot, *target);
  engine::Point from = slot->stageBounds().center();
  engine::Point to = target->stageBounds().center();
  engine.pointerDown(from);
  engine.pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
  engine.pointerMove(to);
  engine.pointerUp(to);
  wait(20);
}

void Level41Test::pressItem(int picture) {
  int n = slotOf(picture);
  ASSERT_NE(n, 0) << "item " << picture << " not in the inventory";
  tap("mcContent/mcContainer/i" + std::to_string(n));
}

void Level41Test::enter(const std::string& label) {
  tap(label);
  ASSERT_EQ(scene(), label);
  screenshot(label);
}

void Level41Test::take(const std::string& path) {
  tap(path);
  // The flight starts later when the column first scrolls its slot into view.
  for (int waited = 0; waited < 3000 && find("tweenMc"); waited += 50) wait(50);
  wait(300);
}

// Wheels must still stand at 1: {4, 2, 3, 5} means 3, 1, 2 and 4 taps.
void Level41Test::dial(const std::string& lock, const std::vector<int>& digits) {
  for (std::size_t i = 0; i < digits.size(); ++i)
    tapTimes(lock + "/n" + std::to_string(i + 1), digits[i] - 1);
}

void Level41Test::screenshot(const std::string& name) {
  std::filesystem::create_directories("screens");
  platform::Offscreen shot(480, 800);
  shot.render(engine);
  // One picture per scene and run: the first visit.
  static std::set<std::string> taken;
  // The set lasts for the whole process, so tests share it; repeats are rendered but not written.
  if (!taken.insert(name).second) return;
  shot.writePng("screens/" + name + ".png");
}

std::string Level41Test::scene() const { return gm ? gm->currentLabel() : ""; }

bool Level41Test::flag(const std::string& name) const { return gm->stateValue(name).asBool(false); }

std::vector<int> Level41Test::inventory() const { return gm->inventoryPictures(); }

}  // namespace level41_test
