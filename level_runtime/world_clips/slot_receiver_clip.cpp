/*
 * Keeps a group of part clips in step with one flag each, and moves the receiver to its end state
 * once all the flags are set. A drop enters through fillNext or fillPart, which set the flag first
 * and then play the part. The flags hold the state: on entry, parts and receiver read them again
 * and jump to their end frames. Completion comes from a delay after the last ordered fill, or from
 * hooks that run on the parts' own frames.
 */
#include "level_runtime/world_clips/slot_receiver_clip.h"

#include <algorithm>

namespace level_runtime {

ReceiverPartClip::ReceiverPartClip(LevelServices& services, ReceiverPartMember part,
                                   std::vector<FrameHook> hooks)
    : WorldClip(services, part.totalFrames), part_(std::move(part)) {
  applyArt(*this, part_.art);
  addWork(1, [this] {
    stop();
    if (this->services().flag(part_.flag)) gotoAndStop(endFrame());
  });
  addWork(endFrame(), [this] { stop(); });
  addSteps(part_.steps);
  // Hooks come last, so on the end frame they run after the part has stopped and its steps are
  // done.
  for (auto& [frame, fn] : hooks) addWork(frame, std::move(fn));
}

int ReceiverPartClip::endFrame() const {
  return part_.endFrame > 0 ? part_.endFrame : totalFrames();
}

SlotReceiverClip::SlotReceiverClip(LevelServices& services, SlotReceiverMember member)
    : WorldClip(services, member.totalFrames), member_(std::move(member)) {
  applyArt(*this, member_.art);
  addLabels(member_.labels);

  // Copied into the child factories below, because they run after this constructor has returned.
  // The hooks call back into the receiver, which holds the parts.
  auto makePart = [this](const ReceiverPartMember& part) -> engine::DisplayObjectPtr {
    std::vector<ReceiverPartClip::FrameHook> hooks;
    if (member_.completionFrame > 0)
      hooks.emplace_back(member_.completionFrame, [this] {
        // Each part carries this hook, but it acts only when all the flags are set, so parts that
        // finish earlier start nothing. addWork clamps the frame, so a shorter part runs it on its
        // last frame.
        if (!allPartsFilled()) return;
        if (auto* next = findPath(member_.completionChild))
          if (auto* clip = dynamic_cast<engine::Clip*>(next))
            clip->gotoAndPlay(member_.completionFrom);
      });
    if (!member_.ownFlag.empty()) {
      int end = part.endFrame > 0 ? part.endFrame : part.totalFrames;
      hooks.emplace_back(end, [this] {
        // The check on the own flag keeps a part that reaches its end later from playing a
        // completed receiver on again.
        if (!this->services().flag(member_.ownFlag)) btnchkfun();
      });
    }
    auto clip = engine::make<ReceiverPartClip>(this->services(), part, std::move(hooks));
    clip->x = part.at.x;
    clip->y = part.at.y;
    return clip;
  };
  if (member_.partsHolder.empty()) {
    for (const ReceiverPartMember& part : member_.parts)
      place(part.name, 1, totalFrames(), [makePart, part] { return makePart(part); });
  } else {
    place(member_.partsHolder, 1, totalFrames(), [this, makePart] {
      auto holder = engine::make<engine::DisplayObject>();
      for (const ReceiverPartMember& part : member_.parts) {
        auto clip = makePart(part);
        // The holder's children are added by hand, so they need their names set here; part() finds
        // them by name.
        clip->setName(part.name);
        holder->addChild(clip);
      }
      return holder;
    });
  }
  placeChildren(member_.children);

  // The stop has to come first, since btnchkfun may call play. With an own flag, that flag decides
  // the state: if all parts are filled but it is not set, the check completes the receiver now.
  addWork(1, [this] {
    stop();
    if (!member_.ownFlag.empty()) {
      if (this->services().flag(member_.ownFlag))
        gotoAndStop(endFrame());
      else
        btnchkfun();
      return;
    }
    // Without the second test, a receiver whose end state is frame 1 would jump to the frame whose
    // work is running.
    if (allPartsFilled() && endFrame() != 1) gotoAndStop(endFrame());
  });
  addWork(endFrame(), [this] { stop(); });
  addSteps(member_.steps);
  placePickups(member_.pickups);
}

int SlotReceiverClip::endFrame() const {
  return member_.endFrame > 0 ? member_.endFrame : totalFrames();
}

ReceiverPartClip* SlotReceiverClip::part(const std::string& name) const {
  engine::DisplayObject* holder = member_.partsHolder.empty() ? const_cast<SlotReceiverClip*>(this)
                                                              : childByName(member_.partsHolder);
  return holder ? holder->child<ReceiverPartClip>(name) : nullptr;
}

// Reads flags, not animations: true as soon as the last flag is set, while that part may still be
// playing. A receiver without parts counts as filled.
bool SlotReceiverClip::allPartsFilled() const {
  return std::all_of(member_.parts.begin(), member_.parts.end(),
                     [this](const ReceiverPartMember& p) { return services().flag(p.flag); });
}

std::string SlotReceiverClip::nextFlag() const {
  if (!member_.ordered || currentFrame() != 1) return "";
  for (const ReceiverPartMember& p : member_.parts)
    if (!services().flag(p.flag)) return p.flag;
  return "";
}

// For parts with flags A, B, C and only A set, this sets B and plays its part. The next call sets
// C and starts the delay; a further call during the delay returns false, as no flag is left. If
// the clip leaves the stage first, the delayed reveal is dropped but the flags remain.
bool SlotReceiverClip::fillNext() {
  std::string flag = nextFlag();
  if (flag.empty()) return false;
  auto it = std::find_if(member_.parts.begin(), member_.parts.end(),
                         [&flag](const ReceiverPartMember& p) { return p.flag == flag; });
  services().setFlag(flag, true);
  playPart(*it);
  if (allPartsFilled()) after(member_.delayMs, [this] { gotoAndPlay(2); });
  return true;
}

bool SlotReceiverClip::fillPart(const std::string& name) {
  auto it = std::find_if(member_.parts.begin(), member_.parts.end(),
                         [&name](const ReceiverPartMember& p) { return p.name == name; });
  if (it == member_.parts.end() || services().flag(it->flag)) return false;
  services().setFlag(it->flag, true);
  playPart(*it);
  return true;
}

// A part that is not placed at the moment is skipped; its flag is already set, so its first frame
// will show the end state when it is created.
void SlotReceiverClip::playPart(const ReceiverPartMember& p) {
  ReceiverPartClip* clip = part(p.name);
  if (!clip) return;
  if (p.playOn)
    clip->play();
  else
    clip->gotoAndPlay(2);
}

void SlotReceiverClip::btnchkfun() {
  if (member_.ownFlag.empty() || !allPartsFilled()) return;
  services().setFlag(member_.ownFlag, true);
  play();
}

}  // namespace level_runtime
