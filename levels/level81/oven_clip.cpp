/*
 * Plays the oven as a 76-frame timeline that halts at frames 1, 7, 22, 49 and 76. At the first
 * four, `stage` checks a saved flag: if it is set the clip jumps to the next halt, otherwise it
 * waits for a button or for the dough. `press` stores the flag that `stage` looks for, so a
 * finished step is not asked for again.
 */
#include "levels/level81/oven_clip.h"

#include "engine/shapes.h"
#include "levels/level81/frame_steps.h"
#include "levels/level81/item_table.h"

namespace level81 {

using level_runtime::PickupOffer;

OvenClip::OvenClip(level_runtime::LevelServices& services, OvenArt art)
    : WorldClip(services, kFrames) {
  applyArt(*this, art.body);
  addLabels({{"a2", 7}, {"a3", 22}, {"a4", 49}, {"a5", 76}});
  auto button = [this](const char* name, level_runtime::ClipArt a) {
    place(name, 1, kFrames, [a] {
      auto b = engine::make<engine::Clip>(1);
      level_runtime::applyArt(*b, a);
      return b;
    });
  };
  button("green1", art.green1);
  button("red", art.red);
  button("green2", art.green2);
  engine::Rect mouth = art.mouth;
  place("bhit", 1, kFrames, [mouth] {
    auto hit = engine::make<engine::Shape>(mouth, nullptr);
    hit->mouseEnabled = false;  // only the dough's drop is tested against it
    return hit;
  });

  addWork(1, [this] { stage("green1_click", "a2", "green1"); });
  addWork(7, [this] { stage("bowl_hitted", "a3", ""); });
  addWork(22, [this] { stage("red_click", "a4", "red"); });
  addWork(49, [this] { stage("green2_click", "a5", "green2"); });
  addWork(76, [this] { stop(); });
  using namespace steps;
  // Input is locked on the frame after a halt and released on the frame before the next, covering
  // 2-6, 8-21, 23-48 and 50-75.
  addSteps({lockAt(2), unlockAt(6), lockAt(8), unlockAt(21), lockAt(23), unlockAt(48), lockAt(50),
            unlockAt(75, {13})});
  PickupOffer bread;
  bread.child = "pt20";
  bread.frame = 76;
  bread.item.picture = 20;
  bread.item.takenFlag = takenFlags()[20];
  bread.item.art = art.bread;
  placePickups({bread});
}

void OvenClip::stage(const std::string& doneFlag, const std::string& nextLabel,
                     const std::string& button) {
  stop();
  if (services().flag(doneFlag)) {
    gotoAndStop(nextLabel);
    return;
  }
  if (button.empty()) return;  // the dough's drop plays it on
  if (auto* b = childByName(button)) armClick(*b, [this, button] { press(button); });
}

void OvenClip::press(const std::string& button) {
  auto& s = services();
  // Without power the buttons do nothing at all.
  if (!s.flag("swi1_click")) return;
  s.playsound("click");
  // Must spell the same name as the stage's `doneFlag`: `red` gives `red_click`.
  s.setFlag(button + "_click", true);
  if (auto* b = childByName(button)) disarm(*b);
  after(200, [this] { play(); });
}

}  // namespace level81
