#include "levels/level41/rooms.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "level_runtime/screen_art.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"
#include "levels/level41/scene_kit.h"
#include "levels/level41/scenes.h"

namespace level41 {

using namespace kit;
using level_runtime::SceneDef;
using level_runtime::SceneKind;

namespace {

// Where a close-up's device stands in its room: the spot a player taps, and
// the part of the device (in its own 300 x 440 box) that shows there.
struct Spot {
  const char* label;
  Rect area;
  Rect part = devices::kBox;
};

// The parts that show of the devices.
constexpr Rect kCabinet{4, 4, 292, 436};   // a lock: its cabinet and shadow
constexpr Rect kLying{90, 250, 120, 120};  // an item lying free on the floor
constexpr Rect kFramed{14, 40, 272, 330};  // a painting in its frame
constexpr Rect kNote{20, 60, 260, 300};    // a clue note
constexpr Rect kBoard{10, 20, 280, 400};   // a board or cabinet of planks

// Room 1: the stone cellar. Clues hang high on the wall, the wall devices
// sit at arm's height, the six lock cabinets stand on the floor and the
// door to room 2 opens in the right wall.
const std::vector<Spot>& room1Spots() {
  static const std::vector<Spot> spots = {
      {"zoom4", {10, 16, 76, 98}, kFramed},
      {"zoom8", {96, 22, 64, 78}, kFramed},
      {"zoom15", {170, 14, 70, 96}, {20, 40, 260, 360}},
      {"zoom6", {252, 12, 70, 100}, kBoard},
      {"zoom12", {10, 132, 54, 62}, kNote},
      {"zoom13", {70, 132, 54, 62}, kNote},
      {"zoom2", {136, 130, 62, 58}, {40, 60, 220, 210}},
      {"zoom9", {212, 126, 68, 68}, {24, 40, 252, 252}},
      {"zoom10", {10, 206, 124, 96}, {10, 150, 280, 260}},
      {"zoom16", {148, 200, 62, 92}, kBoard},
      {"zoom18", {232, 226, 94, 172}, {40, 30, 220, 400}},
      {"zoom3", {14, 318, 58, 86}, kCabinet},
      {"zoom5", {82, 318, 58, 86}, kCabinet},
      {"zoom7", {150, 318, 58, 86}, kCabinet},
      {"zoom11", {14, 456, 74, 110}, kCabinet},
      {"zoom14", {98, 456, 74, 110}, kCabinet},
      {"zoom17", {182, 456, 74, 110}, kCabinet},
      {"zoom1", {262, 496, 62, 62}, kLying},
  };
  return spots;
}

// Room 2: the workshop. Clues and the slot board hang on the wall over the
// two pedestals and the machine, the exit door stands in the back wall, the
// three lock cabinets and the worktable with the book stand in front.
const std::vector<Spot>& room2Spots() {
  static const std::vector<Spot> spots = {
      {"zoom19", {8, 12, 66, 92}, {10, 30, 280, 390}},
      {"zoom27", {82, 10, 68, 98}, {20, 20, 260, 400}},
      {"zoom32", {158, 12, 64, 100}, {30, 30, 240, 380}},
      {"zoom21", {232, 42, 44, 44}, {90, 170, 120, 120}},
      {"zoom28", {282, 42, 44, 44}, {90, 170, 120, 120}},
      {"zoom23", {92, 128, 52, 80}, {30, 60, 240, 360}},
      {"zoom29", {150, 128, 52, 80}, {30, 60, 240, 360}},
      {"zoom24", {88, 254, 104, 144}, {0, 10, 300, 420}},
      {"zoom33", {212, 202, 112, 196}, {30, 20, 240, 420}},
      {"zoom20", {8, 440, 62, 92}, kCabinet},
      {"zoom25", {76, 440, 62, 92}, kCabinet},
      {"zoom30", {144, 440, 62, 92}, kCabinet},
      {"zoom31", {216, 424, 54, 50}, {40, 70, 220, 300}},
      {"zoom26", {274, 430, 48, 44}, {90, 210, 120, 120}},
      {"zoom22", {246, 540, 52, 52}, kLying},
  };
  return spots;
}

// The way back to room 1: the passage in the left wall.
constexpr Rect kWayBack{8, 236, 72, 162};
constexpr double kWall1 = 404, kWall2 = 398;

void shadeWall(Canvas& c, double bottom) {
  // Shade under the ceiling and in the corners gives the wall its depth.
  vgrad(c, {0, 0, kSceneW, 60}, rgb(0x000000, 0.35), rgb(0x000000, 0));
  hgrad(c, {0, 0, 24, bottom}, rgb(0x000000, 0.3), rgb(0x000000, 0));
  hgrad(c, {kSceneW - 24, 0, 24, bottom}, rgb(0x000000, 0), rgb(0x000000, 0.3));
}

// A floor of boards running away from the player.
void boardFloor(Canvas& c, double top, const Color& wood) {
  vgrad(c, {0, top, kSceneW, kSceneH - top}, darker(wood, 0.25), wood);
  for (int i = 0; i <= 8; ++i) {
    double far = 30 + i * (kSceneW - 60) / 8.0;
    double near = -80 + i * (kSceneW + 160) / 8.0;
    line(c, {far, top}, {near, kSceneH}, darker(wood, 0.45), 2);
  }
  fill(c, {0, top - 6, kSceneW, 10}, darker(wood, 0.55));
}

void room1Art(Canvas& c) {
  stoneWall(c, {0, 0, kSceneW, kWall1}, rgb(0x6e6254));
  shadeWall(c, kWall1);
  boardFloor(c, kWall1, rgb(0x6a4a2c));
  // A torch bracket lights the wall beside the door.
  glow(c, {228, 214}, 60, rgb(0xffc060, 0.35));
  fill(c, {222, 206, 12, 18}, rgb(0x2a2a2a), 3);
}

void room2Art(Canvas& c) {
  stoneWall(c, {0, 0, kSceneW, kWall2}, rgb(0x5a5e66));
  shadeWall(c, kWall2);
  boardFloor(c, kWall2, rgb(0x5e4430));
  // The ledge of the two small symbols.
  shadow(c, {230, 92, 96, 12}, 0.35);
  planks(c, {228, 86, 100, 10}, rgb(0x7a5230), 3);
  // The worktable.
  shadow(c, {208, 480, 120, 20}, 0.4);
  fill(c, {218, 480, 8, 70}, rgb(0x4a2c14));
  fill(c, {314, 480, 8, 70}, rgb(0x4a2c14));
  planks(c, {208, 468, 122, 14}, rgb(0x7a5230), 3);
  // The passage back to room 1: a dark archway, lit from the far end.
  const Rect w = kWayBack;
  fill(c, {w.x - 5, w.y - 5, w.w + 10, w.h + 5}, rgb(0x8a7e70), 34);
  fill(c, w,
       Paint::radial(w.center().x, w.y + w.h * 0.35, w.h * 0.7,
                     {{0, rgb(0xc89a5a)}, {0.35, rgb(0x5a3e24)}, {1, rgb(0x120c08)}}),
       30);
}

Ptr wayBack() {
  const Rect w = kWayBack;
  auto back = engine::make<engine::Shape>(w, [w](Canvas& c) {
    engine::art::arrow(c, {w.x + 16, w.y + 30, 46, 46}, 3, rgb(0xf6ead0));
    text(c, "1", {w.x, w.y + 78, w.w, 34}, 26, rgb(0xf6ead0));
    level_runtime::kit::spotMark(c, w);
  });
  back->handCursor = true;
  return back;
}

// A miniature of the device at its spot: only its part shows, scaled into the
// spot, drawn from the flags and taking no input.
void addMiniature(engine::Clip& scene, const std::shared_ptr<MiniatureServices>& services,
                  const Spot& spot) {
  DeviceFactory make = closeUpDevice(spot.label);
  if (std::string(spot.label) == "zoom18")
    make = [](Services& s) { return devices::roomDoor(s, true); };
  else if (std::string(spot.label) == "zoom33")
    make = [](Services&) { return devices::exitDoorMiniature(); };
  if (!make) return;
  const Rect& part = spot.part;
  const double scale = std::min(spot.area.w / part.w, spot.area.h / part.h);
  const engine::Point at{spot.area.x + (spot.area.w - part.w * scale) / 2 - part.x * scale,
                         spot.area.y + (spot.area.h - part.h * scale) - part.y * scale};
  Ptr mini = miniature(services, make, at, scale);
  mini->setMask(part);
  scene.addChild(mini);
}

// The spot's button: the close-up's name, marked as a place to look closer.
Ptr spotButton(const Rect& area) {
  auto shape = engine::make<engine::Shape>(
      area, [area](Canvas& c) { level_runtime::kit::spotMark(c, area); });
  shape->handCursor = true;
  return shape;
}

// Once the diamond sits in the exit door, the room shows the door opening
// and the completion screen follows.
void endSequence(LevelController& gm) {
  if (!gm.flag("i7_hit")) return;
  gm.playsound("dooropen");
  if (auto* door = dynamic_cast<engine::Clip*>(gm.sceneObject("m2zoom33"))) door->gotoAndPlay("s2");
  gm.enablefalse();
  if (!engine::Engine::exists()) return;
  std::weak_ptr<engine::DisplayObject> weak = gm.ptr();
  LevelController* self = &gm;
  engine::Engine::current().timers().setTimeout(2000, [weak, self] {
    if (weak.expired() || self->currentLabel() != "main2") return;
    self->enabletrue();
    self->removel();
    if (self->sharedobj.clear) self->sharedobj.clear();
    self->showScene("cong");
  });
}

SceneDef overview(const std::string& label) {
  SceneDef d;
  d.label = label;
  d.frame = sceneFrame(label);
  d.kind = SceneKind::Room;
  const bool second = label == "main2";
  d.content = [second](LevelController& gm) -> Ptr {
    const std::vector<Spot>& spots = second ? room2Spots() : room1Spots();
    auto scene = sceneClip(second ? room2Art : room1Art);
    auto services = std::make_shared<MiniatureServices>(gm);
    for (const Spot& s : spots) addMiniature(*scene, services, s);
    for (const Spot& s : spots) addNamed(*scene, s.label, spotButton(s.area));
    if (second) addNamed(*scene, "main1", wayBack());
    return scene;
  };
  if (second) {
    d.onEnter = endSequence;
  } else {
    // The magnifier comes back after its use on the painting, and stays out
    // once the lock it opens is solved.
    d.onEnter = [](LevelController& gm) {
      if (gm.flag("num2_Corrected"))
        gm.visiblefalse(5);
      else
        gm.visibletrue(5);
    };
  }
  return d;
}

}  // namespace

std::vector<SceneDef> roomScenes() { return {overview("main1"), overview("main2")}; }

}  // namespace level41
