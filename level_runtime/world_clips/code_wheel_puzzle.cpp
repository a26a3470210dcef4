/*
 * Runs locks whose wheels are child clips, each showing its digit as a frame. Work on frame 1
 * either jumps to the end state, if the solved flag is set, or arms the wheels; each click turns
 * one wheel and then compares all of them with their targets. A solve sets the flag and, after a
 * delay, plays the opening. An inner stage, if present, repeats this on the outer stage's end
 * frame. A one-clip lock has no wheels and advances its own frames instead.
 */
#include "level_runtime/world_clips/code_wheel_puzzle.h"

namespace level_runtime {

CodeWheelPuzzle::CodeWheelPuzzle(LevelServices& services, CodeWheelMember member)
    : WorldClip(services, member.totalFrames), member_(std::move(member)) {
  applyArt(*this, member_.art);
  addLabels(member_.labels);
  if (member_.oneClipTarget > 0) {
    buildOneClip();
    return;
  }
  const WheelStage& outer = member_.outer;
  int outerEnd = endFrameOf(outer);
  placeWheels(outer, 1, outerEnd);
  addWork(1, [this] {
    stop();
    if (style().unlockAtFirstFrame) this->services().enabletrue();
    if (this->services().flag(member_.outer.solvedFlag)) {
      gotoAndStop(endFrameOf(member_.outer));
      return;
    }
    armWheels(member_.outer);
  });
  addWork(outerEnd, [this] { stop(); });
  if (member_.inner) {
    const WheelStage& inner = *member_.inner;
    placeWheels(inner, outerEnd, outerEnd);
    addWork(outerEnd, [this] {
      // Done whatever the style says, since solving the outer stage may have switched input off.
      this->services().enabletrue();
      if (this->services().flag(member_.inner->solvedFlag)) {
        gotoAndStop(endFrameOf(*member_.inner));
        return;
      }
      armWheels(*member_.inner);
    });
    addWork(endFrameOf(inner), [this] { stop(); });
  }
  addSteps(member_.steps);
  placePickups(member_.pickups);
  placeChildren(member_.children);
}

// Uses the outer stage only for its solved flag. Each click shows the next frame: with target 4
// the third click solves it, as the clip starts on frame 1. No gate is checked.
void CodeWheelPuzzle::buildOneClip() {
  addWork(1, [this] {
    stop();
    if (style().unlockAtFirstFrame) services().enabletrue();
    if (services().flag(member_.outer.solvedFlag)) {
      if (hasLabel("end"))
        gotoAndStop("end");
      else
        gotoAndStop(member_.oneClipTarget);
      return;
    }
    armClick(*this, [this] {
      nextFrame();
      if (currentFrame() != member_.oneClipTarget) return;
      disarm(*this);
      services().setFlag(member_.outer.solvedFlag, true);
    });
  });
  addWork(member_.oneClipTarget, [this] { stop(); });
  addSteps(member_.steps);
}

int CodeWheelPuzzle::endFrameOf(const WheelStage& stage) const {
  return stage.endFrame > 0 ? stage.endFrame : totalFrames();
}

// Names count from 1, so index 0 with prefix n is n1. Null if that child is not there.
engine::Clip* CodeWheelPuzzle::wheel(const WheelStage& stage, std::size_t index) const {
  return child<engine::Clip>(stage.prefix + std::to_string(index + 1));
}

// True only if every wheel exists and listens; a stage without targets is never live.
bool CodeWheelPuzzle::wheelsLive(const WheelStage& stage) const {
  for (std::size_t i = 0; i < stage.targets.size(); ++i) {
    engine::Clip* w = wheel(stage, i);
    if (!w || !w->hasListener(engine::EventType::Click, kClickKey)) return false;
  }
  return !stage.targets.empty();
}

void CodeWheelPuzzle::placeWheels(const WheelStage& stage, int from, int to) {
  for (std::size_t i = 0; i < stage.targets.size(); ++i) {
    // Without a position of its own a wheel stands in a row, 8 units apart: at width 40 the third
    // one starts at 96.
    engine::Point at{static_cast<double>(i) * (stage.wheelArt.area.w + 8), 0};
    if (i < stage.wheelPositions.size()) at = stage.wheelPositions[i];
    ClipArt art = stage.wheelArt;
    int frames = stage.wheelFrames;
    place(stage.prefix + std::to_string(i + 1), from, to, [art, frames, at] {
      // A wheel carries no actions but resting on frame 1 when made.
      auto w = engine::make<engine::Clip>(frames);
      applyArt(*w, art);
      w->setFrameAction(1, [raw = w.get()] { raw->stop(); });
      w->x = at.x;
      w->y = at.y;
      return w;
    });
  }
}

// Puts each wheel back on frame 1 first. The listeners keep a reference to the stage, so it must
// be one held in member_, never a temporary.
void CodeWheelPuzzle::armWheels(const WheelStage& stage) {
  for (std::size_t i = 0; i < stage.targets.size(); ++i)
    if (engine::Clip* w = wheel(stage, i)) {
      w->gotoAndStop(1);
      armClick(*w, [this, &stage, i] { turn(stage, i); });
    }
}

void CodeWheelPuzzle::disarmWheels(const WheelStage& stage) {
  for (std::size_t i = 0; i < stage.targets.size(); ++i)
    if (engine::Clip* w = wheel(stage, i)) disarm(*w);
}

void CodeWheelPuzzle::turn(const WheelStage& stage, std::size_t index) {
  engine::Clip* w = wheel(stage, index);
  if (!w) return;
  if (!style().clickSound.empty()) services().playsound(style().clickSound);
  if (w->currentFrame() >= w->totalFrames())
    w->gotoAndStop(1);
  else
    w->nextFrame();
  // Runs before the check below, so a skipped last frame can never count: with 10 frames a click
  // on 9 passes 10 and rests on 1.
  if (style().wheelSkipsLastFrame && w->currentFrame() == w->totalFrames()) w->gotoAndStop(1);
  if (solvedBy(stage)) solve(stage);
}

// Checked only after a turn. If the wheels are right but a gate flag is missing, setting it later
// solves nothing until another click brings the wheels to their targets.
bool CodeWheelPuzzle::solvedBy(const WheelStage& stage) const {
  for (std::size_t i = 0; i < stage.targets.size(); ++i) {
    engine::Clip* w = wheel(stage, i);
    if (!w || w->currentFrame() != stage.targets[i]) return false;
  }
  return allSet(stage.gate);
}

// The wheels are disarmed first, so they cannot be turned away during the delay. The flag is set
// at once too: coming back to frame 1 before the opening plays leads to the end state.
void CodeWheelPuzzle::solve(const WheelStage& stage) {
  LevelServices& s = services();
  disarmWheels(stage);
  if (style().lockAtSolve) s.enablefalse();
  for (int picture : stage.removes) s.visiblefalse(picture);
  s.setFlag(stage.solvedFlag, true);
  if (!stage.solveSound.empty()) s.playsound(stage.solveSound);
  int from = stage.openFrom;
  after(style().solveDelayMs, [this, from] { gotoAndPlay(from); });
}

}  // namespace level_runtime
