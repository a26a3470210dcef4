/*
 * Opens a thing with one click and remembers it in a flag. Work on frame 1 reads the flag: if set,
 * the clip jumps to its revealed state, otherwise the button is armed. The click sets the flag,
 * waits for the style's delay, then jumps to the revealed frame or plays towards it from frame 2.
 */
#include "level_runtime/world_clips/click_reveal_clip.h"

#include "engine/shapes.h"

namespace level_runtime {

ClickRevealClip::ClickRevealClip(LevelServices& services, ClickRevealMember member)
    : WorldClip(services, member.totalFrames), member_(std::move(member)) {
  applyArt(*this, member_.art);
  addLabels(member_.labels);
  if (!member_.button.empty()) {
    ClipArt art = member_.buttonArt;
    engine::Point at = member_.buttonAt;
    // Placed on all frames, so the button can still be found after a jump to the revealed state.
    place(member_.button, 1, totalFrames(), [art, at] {
      auto b = engine::make<engine::Clip>(1);
      applyArt(*b, art);
      b->x = at.x;
      b->y = at.y;
      return b;
    });
  }
  addWork(1, [this] {
    stop();
    if (style().unlockAtFirstFrame) this->services().enabletrue();
    bool open = this->services().flag(member_.clickFlag);
    if (open) gotoAndStop(revealFrame());
    if (!open || style().rearmWhenOpen)
      if (engine::DisplayObject* b = button())
        armClick(
            *b, [this] { clicked(); }, style().takeOnPress);
  });
  addWork(revealFrame(), [this] { stop(); });
  addSteps(member_.steps);
  placePickups(member_.pickups);
  placeChildren(member_.children);
}

int ClickRevealClip::revealFrame() const {
  return member_.revealFrame > 0 ? member_.revealFrame : totalFrames();
}

// Null if the named child is not there; callers check.
engine::DisplayObject* ClickRevealClip::button() {
  if (member_.button.empty()) return this;
  return childByName(member_.button);
}

void ClickRevealClip::clicked() {
  LevelServices& s = services();
  bool wasOpen = s.flag(member_.clickFlag);
  if (engine::DisplayObject* b = button()) disarm(*b);
  if (!style().clickSound.empty()) s.playsound(style().clickSound);
  // A click on an opened clip only repeats the sound.
  if (wasOpen) return;
  // Set before the delay, so a return to frame 1 in the meantime already finds the clip open.
  s.setFlag(member_.clickFlag, true);
  if (member_.lockOnClick) s.enablefalse();
  for (const auto& extra : member_.extraSounds) s.playsound(extra);
  int delay = style().revealDelayMs;
  if (delay > 0)
    after(delay, [this] { open(); });
  else
    open();
}

void ClickRevealClip::open() {
  if (member_.showRevealed)
    gotoAndStop(revealFrame());
  else
    gotoAndPlay(2);
}

}  // namespace level_runtime
