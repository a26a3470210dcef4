/*
 * Describes the level's scenes as data and turns that data into display objects. `buildTable`
 * lists navigation buttons, items, clips and hints per scene; `content` builds a scene from its
 * row, and `enter` then matches the items to the saved flags. The two meet through object names
 * such as `pt16` or `s2`, which are also how drop rules find their targets. The table is built
 * once and shared by the lookup functions at the end.
 */
#include "levels/level81/scene_table.h"

#include "engine/shapes.h"
#include "level_runtime/hint_icon.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/slot_clip.h"
#include "level_runtime/text_util.h"
#include "levels/level81/art_kit.h"
#include "levels/level81/item_art.h"
#include "levels/level81/item_table.h"
#include "levels/level81/level81_strings.h"
#include "levels/level81/scene_art.h"
#include "levels/level81/world.h"

namespace level81 {

namespace {

using level_runtime::LevelController;
using level_runtime::LevelServices;
using level_runtime::numbered;
using level_runtime::SceneKind;
using Rect = engine::Rect;

bool f(const level_runtime::LevelState& s, const char* flag) { return s.flag(flag); }

// A lock's hint shows once its clue has been seen, until it is solved.
HintSpec lockHint(int hint, int puzzle) {
  // Hint and puzzle numbers are independent: `lockHint(5, 1)` shows text 5 while `clue_seen1` is
  // set and `puzzlesolved1` is not. The puzzle number is captured by value because the condition
  // runs long after this call.
  return {hint, hintKey(hint), [puzzle](const level_runtime::LevelState& s) {
            return !s.flag(numbered("puzzlesolved", puzzle)) &&
                   s.flag(numbered("clue_seen", puzzle));
          }};
}

// Stores a factory instead of an object; `content` calls it with the controller when the scene is
// built, and then names the result.
WorldChild clip(std::string name, std::function<engine::DisplayObjectPtr(LevelServices&)> make) {
  return {std::move(name), {}, std::move(make)};
}

WorldChild lockChild(int number) {
  // The number picks both the object name and the lock, so `lockChild(7)` gives `lock7`.
  return clip(numbered("lock", number),
              [number](LevelServices& s) { return world::lock(s, number); });
}

using level_runtime::closeUp;
using level_runtime::inner;
using level_runtime::room;

// Arrows between the four walls, at the bottom corners.
constexpr Rect kLeftArrow{8, 652, 56, 56};
constexpr Rect kRightArrow{268, 652, 56, 56};

// Scene labels, clip names and flags here must match the spelling in the drop rules, the artwork
// and the taken flags, since they are joined by text alone.
level_runtime::SceneTable buildTable() {
  level_runtime::SceneTable t;
  // Returns the stored row so that a block can fill it in place. The reference is used up before
  // the next `add`, which should stay so: the rows are handed out as a vector, and a growing
  // vector may move its elements.
  auto add = [&t](SceneSpec s) -> SceneSpec& { return t.add(std::move(s)); };

  // ---- Room overviews: four walls of one room, arrows lead round.
  {
    SceneSpec& s = add(room("main1"));  // the kitchen wall
    // Buttons are added in this order, so where two boxes overlap the later one lies on top. The
    // arrows make a ring: right leads from `main1` through `main2`, `main3` and `main4` back to
    // `main1`.
    s.nav = {{"zoom24", {12, 130, 96, 150}},
             {"zoom9", {120, 140, 70, 70}},
             {"zoom13", {200, 140, 70, 70}},
             {"zoom28", {284, 150, 40, 60}},
             {"zoom4", {120, 226, 70, 80}},
             {"zoom21", {200, 226, 70, 70}},
             {"zoom5", {12, 292, 96, 130}},
             {"zoom10", {232, 310, 90, 140}},
             {"zoom19", {116, 332, 110, 120}},
             {"zoom15", {12, 436, 96, 60}},
             {"zoom20", {120, 540, 110, 80}},
             {"main4", kLeftArrow},
             {"main2", kRightArrow}};
    // Room items are pictures of what lies in a close-up, placed over that close-up's button: 16
    // belongs to `zoom15` and 18 to `zoom19`.
    s.items = {{16, {30, 424, 56, 56}}, {18, {104, 404, 48, 48}}};
  }
  {
    SceneSpec& s = add(room("main2"));  // the door wall
    s.nav = {{"zoom1", {12, 140, 96, 80}},   {"zoom27", {120, 150, 100, 240}},
             {"zoom7", {236, 140, 80, 70}},  {"zoom12", {12, 240, 96, 90}},
             {"zoom11", {236, 226, 80, 80}}, {"zoom16", {12, 350, 96, 110}},
             {"zoom17", {236, 330, 84, 70}}, {"zoom22", {120, 420, 100, 90}},
             {"zoom23", {236, 420, 80, 70}}, {"zoom26", {12, 490, 96, 70}},
             {"main1", kLeftArrow},          {"main3", kRightArrow}};
    s.items = {{25, {148, 418, 44, 44}}, {17, {256, 330, 50, 50}}, {13, {54, 282, 46, 46}}};
    s.world = {clip("exitclip", [](LevelServices& sv) { return world::exitClip(sv); })};
  }
  {
    SceneSpec& s = add(room("main3"));  // the study wall
    s.nav = {{"zoom2", {20, 150, 90, 80}},   {"zoom6", {130, 140, 70, 110}},
             {"zoom8", {220, 150, 90, 100}}, {"zoom3", {20, 300, 120, 80}},
             {"zoom14", {170, 290, 90, 80}}, {"zoom18", {100, 430, 130, 90}},
             {"main2", kLeftArrow},          {"main4", kRightArrow}};
    // The numbers repeat in `zoom6` and `zoom3`, so one taken flag clears the item from both the
    // room and the close-up.
    s.items = {{6, {140, 156, 50, 70}}, {2, {62, 306, 34, 34}}};
  }
  {
    SceneSpec& s = add(room("main4"));  // the window wall
    s.nav = {{"main3", kLeftArrow}, {"main1", kRightArrow}};
  }

  // ---- Close-ups.
  add(closeUp("zoom1", "main2")).seenFlags = {"clue_seen1"};
  {
    SceneSpec& s = add(closeUp("zoom2", "main3"));
    s.world = {lockChild(1)};
    s.hints = {lockHint(5, 1)};
  }
  add(closeUp("zoom3", "main3")).items = {{2, {120, 370, 90, 90}}};
  {
    SceneSpec& s = add(closeUp("zoom4", "main1"));
    // `bmc` is the name the drop rule for button 2 looks for in `zoom4`; a different name would
    // leave that drop without a target.
    s.world = {clip("bmc", world::socket4)};
    // This hint does not wait for a clue: it is offered until the button has been put in.
    s.hints = {{6, hintKey(6),
                [](const level_runtime::LevelState& sv) { return !f(sv, "button_hitted1"); }}};
  }
  add(closeUp("zoom5", "main1")).world = {clip("kmc", world::cupboard5)};
  add(closeUp("zoom6", "main3")).items = {{6, {86, 200, 160, 200}}};
  {
    SceneSpec& s = add(closeUp("zoom7", "main2"));
    s.world = {lockChild(2)};
    s.hints = {lockHint(7, 2)};
  }
  {
    SceneSpec& s = add(closeUp("zoom8", "main3"));
    s.world = {clip("bmc", world::socket8)};
    s.hints = {{4, hintKey(4),
                [](const level_runtime::LevelState& sv) { return !f(sv, "button_hitted2"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom9", "main1"));
    s.world = {lockChild(3)};
    s.hints = {lockHint(8, 3)};
  }
  add(closeUp("zoom10", "main1")).world = {clip("kmc", world::cupboard10)};
  {
    SceneSpec& s = add(closeUp("zoom11", "main2"));
    s.world = {lockChild(6)};
    // Written out instead of using `lockHint`, because this puzzle has no clue flag to wait for;
    // the hint stands until `puzzlesolved6` is set.
    s.hints = {{9, hintKey(9),
                [](const level_runtime::LevelState& sv) { return !f(sv, "puzzlesolved6"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom12", "main2"));
    // Entering this view marks the clue for lock 5 as seen, which is what lets the hint of
    // `zoom13` appear.
    s.seenFlags = {"clue_seen5"};
    s.items = {{13, {186, 398, 110, 110}}};
  }
  {
    SceneSpec& s = add(closeUp("zoom13", "main1"));
    s.world = {lockChild(5)};
    s.hints = {lockHint(10, 5)};
  }
  {
    SceneSpec& s = add(closeUp("zoom14", "main3"));
    s.world = {lockChild(4)};
    s.hints = {lockHint(11, 4)};
  }
  add(closeUp("zoom15", "main1")).items = {{16, {96, 300, 140, 140}}};
  add(closeUp("zoom16", "main2")).world = {clip("elephantclip", world::elephant)};
  add(closeUp("zoom17", "main2")).items = {{17, {96, 300, 140, 140}}};
  {
    SceneSpec& s = add(closeUp("zoom18", "main3"));
    s.world = {lockChild(7)};
    s.hints = {lockHint(12, 7)};
  }
  {
    SceneSpec& s = add(closeUp("zoom19", "main1"));
    s.world = {clip("bmc", world::oven)};
    s.items = {{18, {20, 504, 110, 110}}};
    // Ends with the last oven button, not with taking the bread, as nothing is left to work out by
    // then.
    s.hints = {{13, hintKey(13),
                [](const level_runtime::LevelState& sv) { return !f(sv, "green2_click"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom20", "main1"));
    s.world = {clip("bmc", world::buttonBox)};
    // Tests one flag for the finished box rather than the two flags of the separate button drops,
    // so the hint remains while one button is missing.
    s.hints = {{14, hintKey(14),
                [](const level_runtime::LevelState& sv) { return !f(sv, "allbtn_hitted"); }}};
  }
  {
    SceneSpec& s = add(closeUp("zoom21", "main1"));
    s.world = {lockChild(8)};
    s.hints = {lockHint(15, 8)};
  }
  add(closeUp("zoom22", "main2")).items = {{25, {111, 360, 110, 110}}};
  {
    SceneSpec& s = add(closeUp("zoom23", "main2"));
    s.world = {lockChild(9)};
    s.hints = {lockHint(16, 9)};
  }
  add(closeUp("zoom24", "main1")).world = {clip("cmc", world::cupboard24)};
  // The one close-up whose parent is another close-up: it belongs to cupboard `zoom24`, not to a
  // wall.
  add(closeUp("zoom25", "zoom24")).seenFlags = {"clue_seen10"};
  {
    SceneSpec& s = add(closeUp("zoom26", "main2"));
    s.world = {lockChild(10)};
    s.hints = {lockHint(17, 10)};
  }
  add(closeUp("zoom27", "main2")).world = {clip("dmc", world::exitDoor)};
  add(closeUp("zoom28", "main1")).world = {clip("switch", world::wallSwitch)};

  // ---- Inner views of inventory items.
  {
    SceneSpec& s = add(inner("iner1"));
    s.world = {clip("smc", world::mirror)};
    s.hints = {
        {1, hintKey(1), [](const level_runtime::LevelState& sv) { return !f(sv, "sd_hitted"); }}};
  }
  add(inner("iner2")).world = {clip("clueclip", world::cluePaper)};
  {
    SceneSpec& s = add(inner("iner3"));
    s.world = {clip("kmc", world::fish)};
    s.hints = {{2, hintKey(2),
                [](const level_runtime::LevelState& sv) { return !f(sv, "magnifier_hitted"); }}};
  }
  {
    SceneSpec& s = add(inner("iner4"));
    // Creates `s1` to `s4`, the names that the pencil rules play and that `enter` shows or hides.
    for (int n = 1; n <= 4; ++n)
      s.world.push_back(
          clip(numbered("s", n), [n](LevelServices& sv) { return world::sharpener(sv, n); }));
    s.world.push_back(clip("phit", [](LevelServices&) -> engine::DisplayObjectPtr {
      // An undrawn rectangle that just receives the drop; it matches the tray painted in
      // `drawBackdrop`.
      return engine::make<engine::Shape>(Rect{20, 230, 292, 110}, nullptr);
    }));
    s.hints = {{18, hintKey(18), [](const level_runtime::LevelState& sv) {
                  // Stays until the fourth pencil is sharpened: with three of the four flags set
                  // the inner test is still false, so the hint remains.
                  return !(f(sv, "pencil_hitted1") && f(sv, "pencil_hitted2") &&
                           f(sv, "pencil_hitted3") && f(sv, "pencil_hitted4"));
                }}};
  }
  {
    SceneSpec& s = add(inner("iner5"));
    s.world = {clip("kmc", world::bread)};
    s.hints = {{3, hintKey(3),
                [](const level_runtime::LevelState& sv) { return !f(sv, "knife_hitted2"); }}};
  }
  add(inner("iner6")).world = {clip("scrollclip", world::scroll)};
  {
    SceneSpec& s = add(inner("iner7"));
    // `c1` is the visible mug and `chit` an undrawn area for the second cup; the drop rule aims at
    // `chit` and plays `c1`.
    s.world = {clip("c1", world::mug), clip("chit", [](LevelServices&) -> engine::DisplayObjectPtr {
                 return engine::make<engine::Shape>(Rect{76, 230, 180, 260}, nullptr);
               })};
  }
  return t;
}

// Hint icon hint<N>: closed, a bulb; open, its text in a panel.
engine::DisplayObjectPtr hintIcon(int number, const std::string& language) {
  // The look is the same for the level's hints, so it is made once, on first use; number, text and
  // language are passed separately below.
  static const level_runtime::HintLook look = [] {
    level_runtime::HintLook l;
    l.icon = kHintIcon;
    l.panel = kHintPanel;
    l.openArt = [](engine::Canvas& c) {
      kit::fill(c, kHintPanel, kit::rgb(0xfdf6e3, 0.96), 14);
      kit::outline(c, kHintPanel, kit::rgb(0x8a5a2b), 3, 14);
      kit::glow(c, kHintIcon.center(), 30, kit::rgb(0xfff2a0, 0.9));
      kit::disc(c, kHintIcon.center(), 14, kit::rgb(0xf2c14e));
    };
    l.text = level_runtime::centredText(17, kit::rgb(0x2b1d0e), true);
    return l;
  }();
  auto icon = level_runtime::hintIcon(look, text(hintKey(number)), language);
  icon->setName(numbered("hint", number));
  return icon;
}

// The search is pinned to position 0, so it is a test for a leading "zoom": `zoom4` passes and
// `main2` does not.
engine::DisplayObjectPtr navButton(const NavButton& b) {
  // A close-up's object carries the mark of a spot to look closer; the
  // arrows to the other walls are buttons of their own.
  const bool closer = b.name.rfind("zoom", 0) == 0;
  // The button data is copied into the painter, which runs on later redraws.
  auto shape = engine::make<engine::Shape>(b.area, [b, closer](engine::Canvas& c) {
    drawMiniature(c, b.name, b.area);
    if (closer) level_runtime::kit::spotMark(c, b.area);
  });
  shape->setName(b.name);
  shape->handCursor = true;
  return shape;
}

engine::DisplayObjectPtr lyingItem(const LyingItem& item, bool takeable) {
  auto clip = engine::make<engine::Clip>(1);
  clip->stop();
  // `enter` and `armTake` look the item up by this name, so picture 16 has to be called `pt16`.
  clip->setName(numbered("pt", item.picture));
  clip->setArtRect(item.area);
  Rect box = item.area;
  int picture = item.picture;
  clip->setPainter([box, picture](engine::Canvas& c, const engine::Clip&) {
    // The shadow starts in the lowest fifth of the box and is drawn first, so the item covers its
    // upper part.
    kit::shadow(c, {box.x, box.bottom() - box.h * 0.2, box.w, box.h * 0.25});
    drawItem(c, picture, box);
  });
  // In a room the picture only shows what lies in a close-up; taps go through
  // to the close-up's button under it.
  clip->mouseEnabled = takeable;
  return clip;
}

engine::DisplayObjectPtr content(const SceneSpec& row, LevelController& c) {
  auto root = engine::make<engine::DisplayObject>();
  const std::string label = row.label;
  const SceneKind kind = row.kind;
  auto back = engine::make<engine::Shape>(
      level_runtime::layout::kSceneArea,
      [label, kind](engine::Canvas& canvas) { drawBackdrop(canvas, label, kind); });
  back->setName("backdrop");
  back->mouseEnabled = false;
  // Children are stacked in the order added: backdrop, buttons, items, clips and finally hints, so
  // an open hint panel covers the rest.
  root->addChild(back);
  for (const NavButton& b : row.nav) root->addChild(navButton(b));
  for (const LyingItem& item : row.items)
    root->addChild(lyingItem(item, row.kind != SceneKind::Room));
  for (const WorldChild& w : row.world) {
    auto made = w.make(c);
    // The factory's result gets its table name here; without it, lookups by name would miss the
    // clip.
    made->setName(w.name);
    root->addChild(made);
  }
  for (const HintSpec& h : row.hints) root->addChild(hintIcon(h.number, c.language()));
  return root;
}

// The take handler takeFun<N> of a controller pick-up.
void armTake(LevelController& c, int picture) {
  auto* item = c.sceneObject(numbered("pt", picture));
  // A scene may lack the object, in which case there is nothing to arm.
  if (!item) return;
  const std::string& flag = takenFlags()[static_cast<std::size_t>(picture)];
  // Already taken on an earlier visit: hide it and attach no handler, so it cannot be collected
  // twice.
  if (c.flag(flag)) {
    item->visible = false;
    return;
  }
  item->handCursor = true;
  // The handler is registered under a name so that the same name can remove it after the first
  // click. The flag text is captured as a copy.
  item->on(engine::EventType::Click, numbered("takeFun", picture),
           [&c, item, picture, flag](engine::Event&) {
             c.playsound("itemcollect");
             c.clickFunction(picture, flag);
             item->visible = false;
             item->off(engine::EventType::Click, numbered("takeFun", picture));
           });
}

// Every scene's own entry step: the sharpeners of iner4 and the controller's
// pick-ups.
void enter(const SceneSpec& row, LevelController& c) {
  // Sharpeners not yet collected stay hidden, in line with the pencil rules, which refuse a drop
  // until the matching taken flag is set.
  if (row.label == "iner4")
    for (int n = 1; n <= 4; ++n)
      if (auto* s = c.sceneObject(numbered("s", n)))
        s->visible = c.flag(numbered("sharpner_taken", n));
  for (const LyingItem& item : row.items) {
    // Rooms just mirror the flag, because taking happens in the close-up; elsewhere the item is
    // hidden or made clickable by `armTake`.
    if (row.kind == SceneKind::Room) {
      if (auto* o = c.sceneObject(numbered("pt", item.picture)))
        o->visible = !c.flag(takenFlags()[static_cast<std::size_t>(item.picture)]);
    } else {
      armTake(c, item.picture);
    }
  }
}

const level_runtime::SceneTable& table() {
  // Built on the first request and kept until the program ends, so the references and pointers
  // handed out below stay valid.
  static const level_runtime::SceneTable t = buildTable();
  return t;
}

constexpr level_runtime::SceneFrames kFrames{21, 32, 68};

}  // namespace

const std::vector<SceneSpec>& sceneTable() { return table().rows(); }

const SceneSpec* findScene(const std::string& label) { return table().find(label); }

int sceneFrame(const std::string& label) { return kFrames.frameOf(label); }

std::vector<level_runtime::SceneDef> sceneDefinitions() {
  // `content` builds the objects and `enter` adjusts them to the saved state, so `enter` relies on
  // the names given while building.
  return level_runtime::sceneDefinitions(table(), kFrames, content, enter);
}

}  // namespace level81
