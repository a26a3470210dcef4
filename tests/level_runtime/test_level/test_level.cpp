/*
 * Builds the definition of a small level that the runtime tests play. Scenes start as rows of a
 * table; each row lists makers for its objects, and content() runs them with the controller when
 * the scene is made, so every object can look up the current flags. Items, flags, routes and drop
 * rules are then filled in around the scenes and refer to them by name, which means that a renamed
 * object or flag has to change in every place that mentions it. The world clip scenes are added
 * last, on top of the finished lists.
 */
#include "tests/level_runtime/test_level/test_level.h"

#include "engine/shapes.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/scene_table.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/slot_clip.h"
#include "level_runtime/sound_synth.h"
#include "level_runtime/world_clips/pickup_clip.h"
#include "tests/level_runtime/test_level/world_scenes.h"

namespace test_level {

using engine::Rect;
using level_runtime::DropForm;
using level_runtime::DropKind;
using level_runtime::DropRule;
using level_runtime::FrameRef;
using level_runtime::LevelController;
using level_runtime::ReceiverPart;
using level_runtime::SceneDef;
using level_runtime::SceneKind;

namespace {

std::shared_ptr<engine::Clip> box(const std::string& name, Rect r, int frames = 1) {
  auto clip = engine::make<engine::Clip>(frames);
  clip->setName(name);
  clip->setArtRect(r);
  clip->stop();
  // Targets stop at their last frame once played.
  if (frames > 1) {
    // The action is stored in the clip itself, so it holds a plain pointer; a shared one would
    // keep the clip alive through itself.
    engine::Clip* raw = clip.get();
    clip->setFrameAction(frames, [raw] { raw->stop(); });
    clip->setFrameAction(1, [raw] { raw->stop(); });
  }
  return clip;
}

std::shared_ptr<engine::DisplayObject> sceneWith(const std::string& title, SceneKind kind,
                                                 std::vector<engine::DisplayObjectPtr> things) {
  auto root = engine::make<engine::DisplayObject>();
  auto back = level_runtime::emptyScene(title, kind);
  back->setName("background");
  root->addChild(back);
  for (auto& t : things) root->addChild(std::move(t));
  return root;
}

// Visibility is decided once, when the scene is made, so an item already taken stays hidden on
// later visits. The click handler keeps a reference to the services, which must therefore outlive
// the clip.
std::shared_ptr<engine::DisplayObject> pickup(level_runtime::LevelServices& c,
                                              const std::string& name, Rect r, int picture,
                                              const std::string& flag) {
  auto clip = box(name, r);
  clip->visible = !c.flag(flag);
  engine::Clip* raw = clip.get();
  clip->on(engine::EventType::Click, "pickup", [&c, raw, picture, flag](engine::Event&) {
    c.playsound("itemcollect");
    c.clickFunction(picture, flag);
    // The flag is not looked at again while the scene stays up, so the clip hides itself here.
    // Dropping the handler makes sure that one pick-up cannot give the item twice.
    raw->visible = false;
    raw->off(engine::EventType::Click, "pickup");
  });
  return clip;
}

std::shared_ptr<engine::DisplayObject> hint(int n, Rect r) {
  auto icon = engine::make<level_runtime::HintClip>(r, nullptr);
  icon->setName(level_runtime::numbered("hint", n));
  return icon;
}

using level_runtime::LevelServices;
using level_runtime::SceneSpec;
using level_runtime::WorldChild;

WorldChild thing(std::function<engine::DisplayObjectPtr(LevelServices&)> make) {
  return {"", {}, std::move(make)};
}
// The name, rectangle and frame count are captured by value because the maker runs long after this
// call returns, and it makes a new clip each time.
WorldChild boxed(const std::string& name, Rect r, int frames = 1) {
  return thing([name, r, frames](LevelServices&) { return box(name, r, frames); });
}

// The rooms, close-ups and inner view of the level, one row each.
level_runtime::SceneTable buildTable() {
  level_runtime::SceneTable t;
  {
    // The block ends before the next row is added, so this reference into the table is not used
    // after the table has grown.
    SceneSpec& s = t.add(level_runtime::room("main1"));
    s.world = {boxed("zoom1", {20, 100, 60, 60}),
               boxed("zoom2", {100, 100, 60, 60}),
               boxed("zoom3", {180, 100, 60, 60}),
               boxed("main2B", {20, 600, 80, 60}),
               boxed("m1zoom4", {260, 100, 60, 60}),
               thing([](LevelServices& c) {
                 return pickup(c, "keyPickup", {100, 300, 60, 60}, kKey, "key_taken");
               })};
    s.hints = {{1, "", [](const level_runtime::LevelState&) { return true; }}};
  }
  // The weight uses the runtime's PickupClip, unlike the key and the gem, which use the simple
  // pickup() above. Both ways of taking an item are thus covered.
  t.add(level_runtime::room("main2")).world = {
      boxed("main1", {20, 600, 80, 60}), thing([](LevelServices& c) -> engine::DisplayObjectPtr {
        level_runtime::PickupMember weight;
        weight.item.picture = kWeight;
        weight.item.takenFlag = "weight_taken";
        weight.item.art.area = {200, 300, 60, 60};
        auto clip = engine::make<level_runtime::PickupClip>(c, weight);
        clip->setName("weightPickup");
        return clip;
      })};
  t.add(level_runtime::closeUp("zoom1", "main1")).world = {boxed("A", {100, 200, 100, 100}, 5)};
  t.add(level_runtime::closeUp("zoom2", "main1")).world = {
      boxed("L", {100, 150, 100, 100}, 5), thing([](LevelServices&) -> engine::DisplayObjectPtr {
        auto receiver = box("R", {20, 400, 240, 100}, 5);
        // The children b1 to b3 start at x 20, 100 and 180, inside the receiver. They must be
        // children of R, since the drop rule for the buttons plays them by paths such as "R/b1".
        for (int i = 1; i <= 3; ++i)
          receiver->addChild(
              box(level_runtime::numbered("b", i), {20.0 + 80 * (i - 1), 410, 60, 60}, 5));
        return receiver;
      })};
  // P1 spans x 20 to 140 and P2 120 to 240, so a point between 120 and 140 lies on both pans. The
  // way back is main2, although the box named zoom3 stands in main1.
  t.add(level_runtime::closeUp("zoom3", "main2")).world = {boxed("C", {100, 150, 100, 100}, 5),
                                                           boxed("P1", {20, 400, 120, 100}, 5),
                                                           boxed("P2", {120, 400, 120, 100}, 5)};
  t.add(level_runtime::inner("iner1")).world = {thing([](LevelServices& c) {
    return pickup(c, "gemPickup", {120, 300, 60, 60}, kGem, "gem_taken");
  })};
  return t;
}

// Built on first use and kept until the program ends, so rows handed out by reference stay valid.
const level_runtime::SceneTable& table() {
  static const level_runtime::SceneTable t = buildTable();
  return t;
}

// main N on frame 22 + N, zoom N on 24 + N, iner N on 27 + N.
constexpr level_runtime::SceneFrames kFrames{22, 24, 27};

engine::DisplayObjectPtr content(const SceneSpec& row, LevelController& c) {
  std::vector<engine::DisplayObjectPtr> things;
  for (const WorldChild& w : row.world) things.push_back(w.make(c));
  for (const auto& h : row.hints) things.push_back(hint(h.number, {260, 600, 50, 50}));
  return sceneWith(row.label, row.kind, std::move(things));
}

}  // namespace

level_runtime::LevelDefinition definition() {
  level_runtime::LevelDefinition d;
  d.number = kNumber;
  d.congFrame = 40;
  // Rooms are reached by their own names and by the doors around them.
  d.routes = level_runtime::sameNameRoutes({"main", "main1", "main2", "main3", "main6"});
  for (const char* n : {"main2A", "main2B"}) d.routes[n] = "main2";
  d.hintCount = 19;
  d.state.rollCount = 19;
  d.clipStyle.unlockAtFirstFrame = true;
  d.sounds = level_runtime::synth::standardSounds(d.navigationSound);
  // The position in this list is the picture number, hence the empty name at 0: "key" is at kKey,
  // which is 1, and "weight" at kWeight, which is 10. New names must keep that match.
  d.itemNames = {"",      "key",   "lamp", "button1", "button2", "button3",
                 "coin1", "coin2", "box",  "gem",     "weight"};
  d.state.flags = {"i1_Hit", "i2_Hit", "r1",        "r2",        "r3",
                   "p1",     "p2",     "key_taken", "gem_taken", "weight_taken"};
  d.state.textCounters = {"cont1"};

  d.scenes = level_runtime::sceneDefinitions(table(), kFrames, content);
  // Examining the box, item 8, opens the inner view iner1, where the gem lies.
  d.examine = {{"i8", "iner1"}};

  DropRule key;
  // A code is "i" followed by the item's picture number, so "i1" stands for kKey.
  key.codes = {"i1"};
  key.scene = "zoom1";
  key.doneFlag = "i1_Hit";
  key.sound = "itemcollect";
  DropRule lamp;
  lamp.codes = {"i2"};
  lamp.scene = "zoom2";
  lamp.target = "L";
  lamp.doneFlag = "i2_Hit";
  lamp.kind = DropKind::Keep;
  DropRule buttons;
  buttons.codes = {"i3", "i4", "i5"};
  buttons.scene = "zoom2";
  buttons.target = "R";
  buttons.form = DropForm::Ordered;
  // The parts name no item, only a flag and a clip, so any of the three buttons fills the next
  // free part: the first one dropped sets r1 and plays R/b1.
  for (int i = 1; i <= 3; ++i) {
    ReceiverPart p;
    p.flag = level_runtime::numbered("r", i);
    p.play = level_runtime::numbered("R/b", i);
    buttons.parts.push_back(p);
  }
  buttons.finishPlay = "R";
  DropRule coins;
  coins.codes = {"i6", "i7"};
  coins.scene = "zoom3";
  coins.target = "C";
  coins.form = DropForm::Counter;
  coins.counter = "cont1";
  coins.limit = 1;
  DropRule pans;
  pans.codes = {"i10"};
  pans.scene = "zoom3";
  // Here each part brings its own target, so the rule itself has none, and the pan that is hit
  // decides which flag is set.
  pans.form = DropForm::Keyed;
  ReceiverPart p1;
  p1.flag = "p1";
  p1.target = "P1";
  ReceiverPart p2;
  p2.flag = "p2";
  p2.target = "P2";
  pans.parts = {p1, p2};
  d.drops = {key, lamp, buttons, coins, pans};
  // Once gem_taken is set the box has no use left, and its picture leaves the inventory.
  d.exhausted = {{{"i8"}, {"gem_taken"}, {kBox}}};
  // This has to come after the assignments above: it appends to the names, flags, scenes and
  // drops, and it looks for main2 among the scenes.
  addWorldClipScenes(d);
  return d;
}

}  // namespace test_level
