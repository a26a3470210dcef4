/*
 * Plays an animation to an end state, or shows that state at once, depending on flags read on the
 * first frame. An optional second stage makes the first end state a middle one, which
 * playSecondStage leaves for the final frame.
 */
#include "level_runtime/world_clips/reveal_clip.h"

namespace level_runtime {

RevealClip::RevealClip(LevelServices& services, RevealMember member)
    : WorldClip(services, member.totalFrames), member_(std::move(member)) {
  applyArt(*this, member_.art);
  addLabels(member_.labels);
  addWork(1, [this] {
    stop();
    if (!allSet(member_.trigger)) return;
    if (member_.startsItself &&
        (member_.doneFlag.empty() || !this->services().flag(member_.doneFlag))) {
      gotoAndPlay(member_.startFrame);
      return;
    }
    gotoAndStop(endFrame());
  });
  addWork(endFrame(), [this] { stop(); });
  if (member_.second) {
    // Work on a frame runs in the order added, so this follows the stop above and its jump to the
    // final state stands.
    addWork(endFrame(), [this] {
      if (allSet(member_.second->trigger)) gotoAndStop(finalFrame());
    });
    addWork(finalFrame(), [this] { stop(); });
  }
  addSteps(member_.steps);
  placePickups(member_.pickups);
  placeChildren(member_.children);
}

int RevealClip::endFrame() const { return member_.endFrame > 0 ? member_.endFrame : totalFrames(); }

// With 10 frames, a first endFrame of 6 and a second of 0, the middle state is 6 and the final one
// 10. Were the first also 0, both would be frame 10.
int RevealClip::finalFrame() const {
  if (!member_.second) return endFrame();
  return member_.second->endFrame > 0 ? member_.second->endFrame : totalFrames();
}

void RevealClip::playSecondStage() {
  if (!member_.second) return;
  if (member_.second->playFrom > 0)
    gotoAndPlay(member_.second->playFrom);
  else
    play();
}

}  // namespace level_runtime
