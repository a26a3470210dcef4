/*
 * A two-frame switch whose frame shows its state and whose flags keep it between visits: frame 1
 * jumps to frame 2 when swi1_click is set, and turn() moves between the two.
 */
#include "levels/level81/toggle_switch_clip.h"

namespace level81 {

using level_runtime::ClipArt;

ToggleSwitchClip::ToggleSwitchClip(level_runtime::LevelServices& services, ClipArt art,
                                   ClipArt buttonArt)
    : WorldClip(services, 2) {
  applyArt(*this, art);
  for (int frame : {1, 2})
    place(frame == 1 ? "swi1" : "swi2", frame, frame, [buttonArt] {
      auto b = engine::make<engine::Clip>(1);
      level_runtime::applyArt(*b, buttonArt);
      return b;
    });
  addWork(1, [this] {
    stop();
    if (this->services().flag("swi1_click")) {
      gotoAndStop(2);
      return;
    }
    if (auto* b = childByName("swi1")) armClick(*b, [this] { turn(true); });
  });
  addWork(2, [this] {
    stop();
    if (auto* b = childByName("swi2")) armClick(*b, [this] { turn(false); });
  });
}

void ToggleSwitchClip::turn(bool on) {
  auto& s = services();
  s.playsound("click");
  // Written before the delayed jump: frame 1 would bounce straight back to frame 2 if swi1_click
  // were still set.
  s.setFlag("swi1_click", on);
  s.setFlag("swi2_click", !on);
  if (auto* b = childByName(on ? "swi1" : "swi2")) disarm(*b);
  after(200, [this, on] { gotoAndStop(on ? 2 : 1); });
}

}  // namespace level81
