/*
 * Defines the level's scenes as data and turns that data into scene definitions. Two tables
 * describe the close-ups of the rooms: their devices, hints, backdrops, seen flags and entry
 * actions. They are joined once into a list that lives as long as the program, because the scene
 * callbacks keep pointers to its rows. A scene's content function builds the display objects, and
 * its entry function then finds some of them by name. The level's flags link the scenes: a clue
 * seen in one makes a hint available in another. The room overviews take their miniatures from the
 * same device factories.
 */
#include "levels/level41/scenes.h"

#include <functional>
#include <map>
#include <memory>
#include "level_runtime/text_util.h"

#include "engine/engine.h"
#include "engine/shapes.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/scene_table.h"
#include "level_runtime/screen_art.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/clues.h"
#include "levels/level41/devices.h"
#include "levels/level41/level41_strings.h"
#include "levels/level41/rooms.h"
#include "levels/level41/scene_kit.h"

namespace level41 {

using namespace kit;
using level_runtime::SceneDef;
using level_runtime::SceneKind;

namespace {

using Visible = std::function<bool(const level_runtime::LevelState&)>;
using CloseUp = level_runtime::SceneSpec;

// The scene's world clip, standing in the device box.
level_runtime::WorldChild device(DeviceFactory make) { return {"", kDeviceAt, std::move(make)}; }

bool f(const level_runtime::LevelState& s, const char* flag) { return s.flag(flag); }
Visible always() {
  return [](const level_runtime::LevelState&) { return true; };
}
// The hint shows from the moment the first flag is set until the second one is, so the second
// argument is the flag that marks the puzzle as solved. Both pointers are captured as they are, so
// pass string literals or other text that outlives the scenes.
Visible when(const char* flag, const char* notSolved) {
  return [flag, notSolved](const level_runtime::LevelState& s) {
    return f(s, flag) && !f(s, notSolved);
  };
}

// A free pick-up: the clip of the scene is itself the item.
DeviceFactory item(const char* clip, int picture, const char* taken, double x = 90,
                   double y = 200) {
  // The position is inside the 300 x 440 device box, and the close-up adds kDeviceAt to it. An
  // item at (90, 250) therefore lands at (106, 260) in the scene. The room miniatures use this
  // factory too, so moving an item here also means moving the visible part of its spot in the room
  // table.
  return [clip, picture, taken, x, y](Services& s) {
    Ptr p = devices::freeItem(s, picture, taken);
    p->setName(clip);
    p->x = x;
    p->y = y;
    return p;
  };
}

// A clue drawn on the wall: the device box shows it, nothing to press.
DeviceFactory picture(void (*paint)(Canvas&)) {
  return [paint](Services&) -> Ptr {
    auto shape = engine::make<engine::Shape>(devices::kBox, [paint](Canvas& c) { paint(c); });
    shape->mouseEnabled = false;
    return shape;
  };
}

// Wall and floor together fill the device box: 260 + 180 = 440.
void floorBackdrop(Canvas& c) {
  stoneWall(c, {0, 0, 300, 260}, rgb(0x6a6052));
  vgrad(c, {0, 260, 300, 180}, rgb(0x5a4430), rgb(0x3a2a1c));
}

// The ledge's top edge at y 300 lies just below the items placed at y 170, whose room spots show
// 120 units, down to 290.
void ledgeBackdrop(Canvas& c) {
  stoneWall(c, {0, 0, 300, 440}, rgb(0x5e5a56));
  fill(c, {20, 300, 260, 30}, rgb(0x8a7e70), 6);
  fill(c, {30, 330, 240, 14}, rgb(0x3a342e), 4);
}

void tableBackdrop(Canvas& c) {
  stoneWall(c, {0, 0, 300, 300}, rgb(0x5e5a56));
  planks(c, {0, 300, 300, 140}, rgb(0x6a4424));
}

std::vector<CloseUp> room1() {
  std::vector<CloseUp> t;
  // The returned reference points into the vector, and the next add may move the rows to new
  // memory. Finish one row before adding the next, as the blocks below do.
  auto add = [&t](std::string label) -> CloseUp& {
    CloseUp c;
    c.label = std::move(label);
    c.back = "main1";
    t.push_back(std::move(c));
    return t.back();
  };
  add("zoom1").world = {device(item("m1zoom1", 1, "tarch1_taken", 90, 250))};
  t.back().backdrop = floorBackdrop;
  add("zoom2").world = {device(devices::wallButton)};
  {
    CloseUp& c = add("zoom3");
    c.world = {device([](Services& s) { return devices::lock(s, "m1zoom3"); })};
    c.hints = {{15, "hint_zoom3", when("button_clicked", "num1_Corrected")}};
  }
  {
    CloseUp& c = add("zoom4");
    c.world = {device(devices::hiddenPicture)};
    c.hints = {{1, "hint_zoom4", always()}};
  }
  {
    CloseUp& c = add("zoom5");
    c.world = {device([](Services& s) { return devices::lock(s, "m1zoom5"); })};
    // This hint has no solved flag: it depends on Clue1_Saw alone and does not go away when the
    // lock is opened.
    c.hints = {
        {2, "hint_zoom5", [](const level_runtime::LevelState& s) { return f(s, "Clue1_Saw"); }}};
  }
  {
    CloseUp& c = add("zoom6");
    c.world = {device(picture(clues::dice))};
    // zoom7's hint waits for this flag, so the two names must stay the same.
    c.seenFlags = {"Clue2_Saw"};
    c.enter = [](LevelController& gm) { gm.enabletrue(); };
  }
  {
    CloseUp& c = add("zoom7");
    // The lock goes by m1zoom6 although the scene is zoom7, so a lock's name cannot be worked out
    // from its scene label.
    c.world = {device([](Services& s) { return devices::lock(s, "m1zoom6"); })};
    c.hints = {{3, "hint_zoom7", when("Clue2_Saw", "num3_Corrected")}};
  }
  {
    CloseUp& c = add("zoom8");
    c.world = {device(picture(clues::gridPainting))};
    c.seenFlags = {"Clue3_Saw"};
    c.enter = [](LevelController& gm) { gm.enabletrue(); };
  }
  {
    CloseUp& c = add("zoom9");
    c.world = {device(devices::swapGrid)};
    c.hints = {{4, "hint_zoom9", always()}};
    c.enter = [](LevelController& gm) {
      // closeUpContent adds this button under the same name, and only for zoom9. Once
      // num10_Corrected is set the puzzle needs no skipping, so the button is hidden.
      auto* skip = gm.sceneObject("skip");
      if (!skip) return;
      if (gm.flag("num10_Corrected")) skip->visible = false;
      skip->handCursor = true;
      LevelController* self = &gm;
      skip->on(engine::EventType::PointerDown, "skipfun", [self](engine::Event&) {
        auto* h = self->host();
        if (!h) return;
        // The host may answer after the level has gone. The raw pointer cannot tell, so the weak
        // one is checked before self is used.
        std::weak_ptr<engine::DisplayObject> weak = self->ptr();
        h->deductSkipPuzzleCoins(1, 1, [weak, self](bool paid) {
          // Puzzle1: the host's answer.
          if (weak.expired()) return;
          // Paid and refused answers both go on to the device code, which receives the result as a
          // flag.
          devices::skipAnswered(*self, paid);
        });
      });
    };
  }
  {
    CloseUp& c = add("zoom10");
    c.world = {device(devices::torchHolder)};
    c.hints = {{5, "hint_zoom10", always()}};
  }
  {
    CloseUp& c = add("zoom11");
    c.world = {device([](Services& s) { return devices::lock(s, "m1zoom11"); })};
    c.hints = {{6, "hint_zoom11", when("Clue4_Saw", "num4_Corrected")}};
  }
  {
    CloseUp& c = add("zoom12");
    c.world = {device(picture(clues::leftHalf))};
    c.seenFlags = {"Clue5_Saw"};
  }
  {
    CloseUp& c = add("zoom13");
    c.world = {device(picture(clues::rightHalf))};
    c.seenFlags = {"Clue6_Saw"};
  }
  {
    CloseUp& c = add("zoom14");
    c.world = {device([](Services& s) { return devices::lock(s, "m1zoom14"); })};
    c.hints = {{7, "hint_zoom14", when("Clue5_Saw", "num5_Corrected")}};
  }
  {
    CloseUp& c = add("zoom15");
    c.world = {device(picture(clues::rainbow))};
    c.seenFlags = {"Clue7_Saw"};
  }
  {
    CloseUp& c = add("zoom16");
    c.world = {device(devices::colourSequence)};
    c.hints = {{16, "hint_zoom16", when("Clue7_Saw", "num11_Corrected")}};
  }
  {
    CloseUp& c = add("zoom17");
    c.world = {device([](Services& s) { return devices::lock(s, "m1zoom17"); })};
    c.hints = {{8, "hint_zoom17", when("Clue9_Saw", "num6_Corrected")}};
  }
  // The room overview does not use this factory for its miniature: it calls roomDoor with true
  // instead.
  add("zoom18").world = {device([](Services& s) { return devices::roomDoor(s, false); })};
  return t;
}

// Works like the table of room 1, with the back button leading to main2. The rule about the
// reference returned by add holds here too.
std::vector<CloseUp> room2() {
  std::vector<CloseUp> t;
  auto add = [&t](std::string label) -> CloseUp& {
    CloseUp c;
    c.label = std::move(label);
    c.back = "main2";
    t.push_back(std::move(c));
    return t.back();
  };
  {
    CloseUp& c = add("zoom19");
    c.world = {device(picture(clues::starChart))};
    c.seenFlags = {"Clue11_Saw"};
  }
  {
    CloseUp& c = add("zoom20");
    c.world = {device([](Services& s) { return devices::lock(s, "m2zoom20"); })};
    c.hints = {{9, "hint_zoom20", when("Clue11_Saw", "num7_Corrected")}};
  }
  add("zoom21").world = {device(item("m2zoom21", 11, "traiangle1_taken", 90, 170))};
  t.back().backdrop = ledgeBackdrop;
  add("zoom22").world = {device(item("m2zoom22", 12, "traiangle2_taken", 90, 250))};
  t.back().backdrop = floorBackdrop;
  {
    CloseUp& c = add("zoom23");
    c.world = {device(devices::triangleReceiver)};
    c.hints = {{10, "hint_zoom23", always()}};
  }
  {
    CloseUp& c = add("zoom24");
    c.world = {device(devices::chargeMachine)};
    // num13_Corrected ends this hint and at the same time makes the one in zoom25 available.
    c.hints = {{15, "hint_zoom24",
                [](const level_runtime::LevelState& s) { return !f(s, "num13_Corrected"); }}};
  }
  {
    CloseUp& c = add("zoom25");
    c.world = {device([](Services& s) { return devices::lock(s, "m2zoom25"); })};
    c.hints = {{11, "hint_zoom25", when("num13_Corrected", "num8_Corrected")}};
  }
  {
    CloseUp& c = add("zoom26");
    c.world = {device(item("m2zoom26", 19, "cluepaper2_taken", 90, 210))};
    c.backdrop = tableBackdrop;
    c.enter = [](LevelController& gm) {
      // The lookup relies on the name that item() gave the clip, since closeUpContent adds devices
      // without naming them. If the item is absent or is not a clip, nothing is stopped, but input
      // is still enabled.
      if (auto* clip = dynamic_cast<engine::Clip*>(gm.sceneObject("m2zoom26"))) clip->stop();
      gm.enabletrue();
    };
  }
  {
    CloseUp& c = add("zoom27");
    c.world = {device(devices::bellSequence)};
    c.hints = {{12, "hint_zoom27", when("Clue10_Saw", "num12_Corrected")}};
  }
  {
    CloseUp& c = add("zoom28");
    c.world = {device(item("m2zoom28", 15, "diamondsymble1_taken", 90, 170))};
    c.backdrop = ledgeBackdrop;
    c.enter = [](LevelController& gm) {
      if (auto* clip = dynamic_cast<engine::Clip*>(gm.sceneObject("m2zoom28"))) clip->stop();
      gm.enabletrue();
    };
  }
  {
    CloseUp& c = add("zoom29");
    c.world = {device(devices::symbolReceiver)};
    // The hint stays until both symbols are in: with only i15_hit set, the condition is still
    // true.
    c.hints = {{13, "hint_zoom29", [](const level_runtime::LevelState& s) {
                  return !(f(s, "i15_hit") && f(s, "i16_hit"));
                }}};
  }
  {
    CloseUp& c = add("zoom30");
    c.world = {device([](Services& s) { return devices::lock(s, "m2zoom30"); })};
    c.hints = {{14, "hint_zoom30", when("Clue8_Saw", "num9_Corrected")}};
  }
  add("zoom31").world = {device(devices::book)};
  add("zoom32").world = {device(devices::keyedSlots)};
  // The room overview draws this door with exitDoorMiniature, so a change to the look of exitDoor
  // does not reach the room by itself.
  add("zoom33").world = {device(devices::exitDoor)};
  return t;
}

const std::vector<CloseUp>& closeUps() {
  // Built on first use and constant afterwards, so the addresses of its rows stay valid. The scene
  // callbacks and painters depend on that.
  static const std::vector<CloseUp> all = [] {
    std::vector<CloseUp> a = room1();
    for (auto& c : room2()) a.push_back(std::move(c));
    return a;
  }();
  return all;
}

// Gives null for a label that is not a close-up, such as main1 or iner1.
const CloseUp* closeUp(const std::string& label) {
  for (const CloseUp& c : closeUps())
    if (c.label == label) return &c;
  return nullptr;
}

// ---- Close-ups ------------------------------------------------------------------

void closeUpBackground(Canvas& c, const CloseUp& row) {
  vgrad(c, {0, 0, kSceneW, kSceneH}, rgb(0x2a221c), rgb(0x120e0a));
  c.save();
  // Backdrops paint in device box coordinates, starting at (0, 0). The shift is undone before the
  // frame is drawn, because the frame is given in scene coordinates.
  c.translate(kDeviceAt.x, kDeviceAt.y);
  if (row.backdrop) row.backdrop(c);
  c.restore();
  // The frame stands 4 units outside the device box and ends at y 6 + 448 = 454, just above the
  // hint panel that starts at 458.
  outline(c, {kDeviceAt.x - 4, kDeviceAt.y - 4, 308, 448}, rgb(0x8a6a44), 4, 10);
}

// The swap grid's long hint takes the free wall under the grid as well.
constexpr engine::Rect kGridHintPanel{8, 316, 316, 232};

Ptr skipButton(const std::string& language) {
  // The top edge at y 548 is where the grid's hint panel ends (316 + 232), so the open hint does
  // not cover the button.
  const engine::Rect box{190, 548, 138, 52};
  auto button = engine::make<engine::Clip>(1);
  button->stop();
  button->setArtRect(box);
  button->setPainter([box](Canvas& c, const engine::Clip&) {
    engine::art::glossyButton(c, box, engine::art::palette::blue, 12);
    // The coin's left edge is at 308 - 11 = 297. The label is 40 units narrower than the button
    // and ends at 292, which keeps longer translations off the coin.
    engine::art::coin(c, {box.right() - 20, box.y + 26}, 11);
    text(c, "25", {box.right() - 34, box.y + 12, 28, 28}, 12, rgb(0x5a3818));
  });
  const engine::TextStyle style = level_runtime::centredText(18, engine::art::palette::white, true);
  auto label = engine::make<engine::LocalizedTextClip>(
      text("skip"), language, engine::Rect{box.x + 4, box.y, box.w - 40, box.h}, style);
  button->addChild(label);
  return button;
}

Ptr closeUpContent(const CloseUp& row, LevelController& gm) {
  // The painter keeps this pointer for as long as the scene exists, so the row must come from
  // closeUps() and not from a temporary copy.
  const CloseUp* s = &row;
  auto scene = sceneClip([s](Canvas& c) { closeUpBackground(c, *s); });
  for (const level_runtime::WorldChild& child : s->world) {
    Ptr device = child.make(gm);
    // The offset is added, not assigned, because free items already carry a position of their own
    // inside the device box.
    device->x += child.at.x;
    device->y += child.at.y;
    scene->addChild(device);
  }
  if (s->label == "zoom9") addNamed(*scene, "skip", skipButton(gm.language()));
  // Every hint of the row gets its icon here, whatever the flags say, because the row's visibility
  // conditions are not read at this point. The number becomes part of the object's name, so hint 4
  // is added as the name made from "hint" and 4.
  for (const level_runtime::HintSpec& h : s->hints)
    addNamed(*scene, level_runtime::numbered("hint", h.number),
             hintIcon(h.textKey, gm.language(), s->label == "zoom9" ? kGridHintPanel : kHintPanel));
  return scene;
}

SceneDef closeUpScene(const CloseUp& row) {
  SceneDef d;
  d.label = row.label;
  d.frame = sceneFrame(row.label);
  d.kind = SceneKind::CloseUp;
  d.backTarget = row.back;
  const CloseUp* s = &row;
  // Both callbacks hold the row's address instead of a copy, which works because the table never
  // changes after it is built.
  d.onEnter = [s](LevelController& gm) { level_runtime::enterScene(*s, gm); };
  d.content = [s](LevelController& gm) { return closeUpContent(*s, gm); };
  return d;
}

// ---- Inner views ------------------------------------------------------------------

SceneDef innerScene(const std::string& label, const std::string& clip, void (*paint)(Canvas&),
                    const std::string& seenFlag) {
  SceneDef d;
  d.label = label;
  d.frame = sceneFrame(label);
  d.kind = SceneKind::Inner;
  // Entering rewinds the view and records the clue as seen. The flag is set even when the view is
  // not found. Clue9_Saw makes zoom17's hint available and Clue10_Saw does so for zoom27.
  d.onEnter = [clip, seenFlag](LevelController& gm) {
    if (auto* view = dynamic_cast<engine::Clip*>(gm.sceneObject(clip))) view->gotoAndStop(1);
    gm.setFlag(seenFlag, true);
  };
  d.content = [clip, paint](LevelController&) -> Ptr {
    auto scene = sceneClip([](Canvas& c) {
      vgrad(c, {0, 0, kSceneW, kSceneH}, rgb(0x141c24), rgb(0x06090c));
    });
    auto view = partClip(1, devices::kBox, [paint](Canvas& c, const engine::Clip&) { paint(c); });
    // The view only shows a clue, so it takes no input.
    view->mouseEnabled = false;
    addNamed(*scene, clip, view, kDeviceAt.x, kDeviceAt.y + 20);
    return scene;
  };
  return d;
}

}  // namespace

// Rooms, close-ups and inner views all get their frame here, so the label is the one key that
// decides it.
int sceneFrame(const std::string& label) {
  static constexpr level_runtime::SceneFrames kFrames{21, 23, 56};
  return kFrames.frameOf(label);
}

// Returns the first device of the row without its kDeviceAt offset, since a miniature is placed by
// its own holder. An unknown label or a row without devices gives an empty function, which the
// room overview checks for before it builds anything.
DeviceFactory closeUpDevice(const std::string& label) {
  const CloseUp* row = closeUp(label);
  return row && !row->world.empty() ? row->world.front().make : DeviceFactory{};
}

// Gives 37 scenes: two rooms, 33 close-ups and two inner views. The loop passes references to the
// rows of the lasting table, as closeUpScene needs.
std::vector<SceneDef> sceneDefinitions() {
  std::vector<SceneDef> defs = roomScenes();
  for (const CloseUp& c : closeUps()) defs.push_back(closeUpScene(c));
  defs.push_back(innerScene("iner1", "iner1mc1", clues::tallies, "Clue9_Saw"));
  defs.push_back(innerScene("iner2", "iner2mc1", clues::bellTune, "Clue10_Saw"));
  return defs;
}

}  // namespace level41
