/*
 * Adds five close-ups to the test level, four of them built around the runtime's world clips and
 * their clue. Each scene function returns a definition whose content builds new clips whenever the
 * scene is made, while its entry action sets a flag or decides whether a hint is still needed.
 * Progress lives in the flags alone, and they tie the scenes together: seeing zoom5 opens the gate
 * of the lock in zoom4, and opening the box in zoom6 reveals the passage to zoom8.
 * addWorldClipScenes puts everything into a definition that already holds main2.
 */
#include "tests/level_runtime/test_level/world_scenes.h"

#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/world_clips/click_reveal_clip.h"
#include "level_runtime/world_clips/code_wheel_puzzle.h"
#include "level_runtime/world_clips/flag_visible_clip.h"
#include "level_runtime/world_clips/reveal_clip.h"
#include "level_runtime/world_clips/slot_receiver_clip.h"
#include "tests/level_runtime/test_level/test_level.h"

namespace test_level {

using engine::Rect;
using level_runtime::DropForm;
using level_runtime::DropRule;
using level_runtime::FrameStep;
using level_runtime::LevelController;
using level_runtime::numbered;
using level_runtime::PickupOffer;
using level_runtime::SceneDef;
using level_runtime::SceneKind;

namespace {

engine::DisplayObjectPtr scene(const std::string& title, std::vector<engine::DisplayObjectPtr> in) {
  auto root = engine::make<engine::DisplayObject>();
  auto back = level_runtime::emptyScene(title, SceneKind::CloseUp);
  back->setName("background");
  root->addChild(back);
  for (auto& t : in) root->addChild(std::move(t));
  return root;
}

// Returns the clip with its own type, so a call can stand directly in a scene's list. The name
// matters: drop rules and routes find objects by it.
template <class T>
std::shared_ptr<T> named(std::shared_ptr<T> clip, const std::string& name, double x, double y) {
  clip->setName(name);
  clip->x = x;
  clip->y = y;
  return clip;
}

engine::DisplayObjectPtr hint(int n, Rect r) {
  auto icon = engine::make<level_runtime::HintClip>(r, nullptr);
  icon->setName(numbered("hint", n));
  return icon;
}

// The three switches are easy to mix up at the calls; their order is stop, lock, unlock. So
// step(2, false, true, false) locks input at frame 2 and lets the clip play on.
FrameStep step(int frame, bool stop, bool lock, bool unlock, std::vector<int> hideHints = {}) {
  FrameStep s;
  s.frame = frame;
  s.stop = stop;
  s.lock = lock;
  s.unlock = unlock;
  s.hideHints = std::move(hideHints);
  return s;
}

// The child is called "mc" in every clip. That is enough because each clip here holds a single
// pick-up, and names only need to differ within one clip.
PickupOffer offer(int frame, int picture, const std::string& flag, engine::Point at) {
  PickupOffer o;
  o.child = "mc";
  o.frame = frame;
  o.item.picture = picture;
  o.item.takenFlag = flag;
  o.item.art.area = {0, 0, 50, 50};
  o.at = at;
  return o;
}

// All these close-ups lead back to main2. Content and entry action start as null for the caller to
// fill in; zoom8 leaves them that way.
SceneDef closeUp(const std::string& label, int frame) {
  return {label, frame, SceneKind::CloseUp, "main2", nullptr, nullptr};
}

// zoom4: a two-wheel lock gated by the clue of zoom5; the ring lies inside.
SceneDef lockScene() {
  SceneDef s = closeUp("zoom4", 29);
  s.content = [](LevelController& c) {
    level_runtime::CodeWheelMember m;
    m.totalFrames = kLockEnd;
    m.labels = {{"end", kLockEnd}};
    // From frame 1, two clicks bring the first wheel to 3 and one click brings the second to 2.
    m.outer.targets = {kWheel1Target, kWheel2Target};
    m.outer.wheelFrames = kWheelFrames;
    // The right setting counts only once clue_seen1 is set. A player who dials it before visiting
    // zoom5 finds the lock still closed and has to complete it again afterwards.
    m.outer.gate = {"clue_seen1"};
    m.outer.solvedFlag = "puzzlesolved1";
    m.outer.endFrame = kLockEnd;
    m.outer.wheelPositions = {{40, 30}, {120, 30}};
    // Hint 3 goes at frame 11, just before the opening ends; frame 12 stops the clip, gives input
    // back and offers the ring.
    m.steps = {step(kLockEnd - 1, false, false, false, {3}), step(kLockEnd, true, false, true)};
    m.pickups = {offer(kLockEnd, kRing, "ring_taken", {90, 120})};
    m.art.area = {0, 0, 240, 200};
    auto lock = engine::make<level_runtime::CodeWheelPuzzle>(c, std::move(m));
    return scene("zoom4", {named(lock, "lock", 40, 200), hint(3, {260, 560, 50, 50})});
  };
  // The step that hides the hint runs only while the opening plays. On a later visit the solved
  // lock shows its end at once, so the entry action has to settle the hint from the flag.
  s.onEnter = [](LevelController& c) { c.hints().armHint(3, !c.flag("puzzlesolved1")); };
  return s;
}

// zoom5: the clue of the lock; entering it is seeing it.
SceneDef clueScene() {
  SceneDef s = closeUp("zoom5", 30);
  s.content = [](LevelController&) {
    auto clue = engine::make<engine::Clip>(1);
    clue->setArtRect({0, 0, 200, 120});
    clue->stop();
    return scene("zoom5", {named(clue, "clue", 60, 250)});
  };
  s.onEnter = [](LevelController& c) { c.setFlag("clue_seen1", true); };
  return s;
}

// zoom6: a chest that the crank opens (a drop rule plays it) and a box that
// opens with one click.
SceneDef revealScene() {
  SceneDef s = closeUp("zoom6", 31);
  s.content = [](LevelController& c) {
    level_runtime::RevealMember chest;
    chest.totalFrames = kChestEnd;
    // crankOnChest() sets this same flag as its doneFlag and names the chest as its target. The
    // two spellings must stay equal, or a later visit would show the chest closed after the crank
    // was used.
    chest.trigger = {"i12_Hit"};
    // Input is locked from frame 2 to frame 11, so the scene cannot be left by a click while the
    // lid opens. Every lock step needs a later unlock step in the same clip.
    chest.steps = {step(2, false, true, false), step(kChestEnd - 1, false, false, true, {2}),
                   step(kChestEnd, true, false, true)};
    chest.pickups = {offer(kChestEnd, kScroll, "scroll_taken", {50, 50})};
    chest.art.area = {0, 0, 150, 150};
    level_runtime::ClickRevealMember box;
    box.totalFrames = kBoxEnd;
    box.labels = {{"end", kBoxEnd}};
    // The passage in main2 waits for this flag too, so the box opens the way to zoom8 as well as
    // giving the pearl.
    box.clickFlag = "Ahit1";
    box.revealFrame = kBoxEnd;
    box.steps = {step(kBoxEnd, true, false, true)};
    box.pickups = {offer(kBoxEnd, kPearl, "pearl_taken", {35, 35})};
    box.art.area = {0, 0, 120, 120};
    return scene(
        "zoom6",
        {named(engine::make<level_runtime::RevealClip>(c, std::move(chest)), "chest", 20, 200),
         named(engine::make<level_runtime::ClickRevealClip>(c, std::move(box)), "box", 190, 215),
         hint(2, {20, 560, 50, 50})});
  };
  s.onEnter = [](LevelController& c) { c.hints().armHint(2, !c.flag("i12_Hit")); };
  return s;
}

// zoom7: a receiver of three parts that the tiles fill in flag order.
SceneDef receiverScene() {
  SceneDef s = closeUp("zoom7", 32);
  s.content = [](LevelController& c) {
    level_runtime::SlotReceiverMember m;
    m.ordered = true;
    // Names and flags must match tilesInReceiver(): part 1 is b1 with flag t1, and the rule plays
    // it as T/b1. The parts stand at x 20, 110 and 200.
    for (int i = 1; i <= 3; ++i) {
      level_runtime::ReceiverPartMember p;
      p.name = numbered("b", i);
      p.flag = numbered("t", i);
      p.totalFrames = kPartEnd;
      // Short enough that the scene can be left before the receiver opens.
      p.steps = {step(2, false, true, false), step(4, false, false, true),
                 step(kPartEnd, true, false, true)};
      p.at = {20.0 + 90 * (i - 1), 20};
      m.parts.push_back(p);
    }
    m.totalFrames = kReceiverEnd;
    // These steps belong to the receiver's own opening, which follows after the third part. It
    // locks input a second time, separately from the parts.
    m.steps = {step(2, false, true, false), step(kReceiverEnd - 1, false, false, true, {4}),
               step(kReceiverEnd, true, false, true)};
    m.pickups = {offer(kReceiverEnd, kGear, "gear_taken", {120, 110})};
    m.art.area = {0, 0, 290, 200};
    auto receiver = engine::make<level_runtime::SlotReceiverClip>(c, std::move(m));
    return scene("zoom7", {named(receiver, "T", 20, 200), hint(4, {260, 560, 50, 50})});
  };
  // The hint stays until all three tiles are in; with t1 and t2 set but t3 missing it is still
  // armed.
  s.onEnter = [](LevelController& c) {
    c.hints().armHint(4, !(c.flag("t1") && c.flag("t2") && c.flag("t3")));
  };
  return s;
}

// main2's way to zoom8, shown once the box of zoom6 is open.
engine::DisplayObjectPtr passage(LevelController& c) {
  // The clip watches the flag itself, and its name is the label of the scene it leads to.
  level_runtime::FlagVisibleMember m;
  m.shownWhile.flags = {"Ahit1"};
  m.clickable = true;
  m.art.area = {0, 0, 80, 80};
  return named(engine::make<level_runtime::FlagVisibleClip>(c, std::move(m)), "zoom8", 20, 420);
}

DropRule crankOnChest() {
  DropRule r;
  // The code is computed from kCrank and gives "i12", but the flag below is written out. A new
  // number for the crank would need both changed, along with the flag list and the chest's
  // trigger.
  r.codes = {numbered("i", kCrank)};
  r.scene = "zoom6";
  r.target = "chest";
  r.doneFlag = "i12_Hit";
  return r;
}

DropRule tilesInReceiver() {
  DropRule r;
  r.codes = {numbered("i", kTile1), numbered("i", kTile2), numbered("i", kTile3)};
  r.scene = "zoom7";
  r.target = "T";
  r.form = DropForm::Ordered;
  // As with the buttons of zoom2, the parts are not tied to certain tiles; they fill in the order
  // of the flags t1, t2, t3.
  for (int i = 1; i <= 3; ++i) {
    level_runtime::ReceiverPart p;
    p.flag = numbered("t", i);
    p.play = numbered("T/b", i);
    r.parts.push_back(p);
  }
  r.finishPlay = "T";
  return r;
}

}  // namespace

// Expects eleven names in the definition already, positions 0 to 10, so that "ring" lands at 11,
// the value of kRing, and "tile3" at 18. It also expects main2 among the scenes; without it no
// button to the new scenes would be made, and nothing would report that.
void addWorldClipScenes(level_runtime::LevelDefinition& d) {
  for (const char* name : {"ring", "crank", "scroll", "pearl", "gear", "tile1", "tile2", "tile3"})
    d.itemNames.push_back(name);
  for (const char* flag : {"clue_seen1", "puzzlesolved1", "ring_taken", "i12_Hit", "scroll_taken",
                           "Ahit1", "pearl_taken", "t1", "t2", "t3", "gear_taken"})
    d.state.flags.push_back(flag);
  d.scenes.push_back(lockScene());
  d.scenes.push_back(clueScene());
  d.scenes.push_back(revealScene());
  d.scenes.push_back(receiverScene());
  d.scenes.push_back(closeUp("zoom8", 33));
  d.drops.push_back(crankOnChest());
  d.drops.push_back(tilesInReceiver());
  // main2 leads to the new close-ups.
  for (SceneDef& s : d.scenes) {
    if (s.label != "main2") continue;
    // The old maker is copied out before it is replaced. A wrapper that called s.content instead
    // would end up calling itself, and a reference to s would not outlive this loop.
    auto made = s.content;
    s.content = [made](LevelController& c) {
      engine::DisplayObjectPtr root = made(c);
      // The buttons for zoom4 to zoom7 stand at x 20, 100, 180 and 260. The way to zoom8 is not
      // among them because it depends on a flag.
      for (int n = 4; n <= 7; ++n) {
        auto button = engine::make<engine::Clip>(1);
        button->setArtRect({0, 0, 60, 60});
        button->stop();
        root->addChild(named(button, numbered("zoom", n), 20.0 + 80 * (n - 4), 150));
      }
      root->addChild(passage(c));
      return root;
    };
  }
}

}  // namespace test_level
