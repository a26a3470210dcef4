#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Clip;
class DisplayObject;

// The order of frames, for every clip of the tree, in one place.
//
// A clip going to frame F runs four phases:
//   exit      its placed children whose frames do not cover F are discarded;
//   enter     its placed children whose frames cover F and that are missing
//             are made in placement order, each entering its own frame 1 at
//             once (its own phases, nested inside these);
//   action    F's frame action runs, then the clip's onFrameEntered;
//   deferred  frame changes asked for while a frame action runs.
// Exit, enter and action count as one frame action. A frame change asked for
// while any frame action runs, in any clip, waits: it is made when the
// outermost running action returns, after the changes asked before it, each
// as a frame action of its own (what it asks for joins the end of the queue).
// So no frame action ever runs inside another one's, and a change that a
// child's first frame asks of its parent waits until the parent's change is
// over. A clip with no frame actions and no placed children (a picture that
// shows one frame of several: a slot, a text, a wheel) runs no code when it
// changes frame, so it changes at once, also inside an action: an action can
// rely on the frame it just set.
//
// What a waiting change keeps. Until it is made the clip shows its old frame,
// and code finds and writes the old frame's children. A text written meanwhile
// into a named text field below the clip is not lost with that field: once the
// waiting changes are done, the field of the same name path on the clip's new
// frame shows it, unless that field was written later still. So code may set
// a frame and then fill in its texts, inside an action or not, and see the
// texts on the frame it set.
class FrameOrder {
 public:
  FrameOrder() = default;
  ~FrameOrder();
  FrameOrder(const FrameOrder&) = delete;
  FrameOrder& operator=(const FrameOrder&) = delete;

  // Runs action as a frame action: the changes it asks for wait for it.
  void runAction(const std::function<void()>& action);
  bool inAction() const { return depth_ > 0; }
  // Runs work once the frame actions now running and every change they led
  // to are done, and their kept texts shown; at once when none runs. Work
  // queued so runs in the order queued, each as a frame action of its own.
  void afterChanges(std::function<void()> work);
  // Drops what waits (the engine going away).
  void clear();

  // A clip's frame change, asked by its playback calls: made at once, or
  // waiting as above. Without an engine every change is made at once.
  static void change(Clip& clip, int frame, bool play);
  // A clip enters a frame now: exit, enter and action.
  static void enter(Clip& clip, int frame);
  // The running engine's order, or null without an engine.
  static FrameOrder* current();

 private:
  struct KeptText {
    std::weak_ptr<DisplayObject> clip;
    std::vector<std::string> path;  // names from the clip down to the field
    std::weak_ptr<DisplayObject> field;
    std::string text;
    std::uint64_t written = 0;
  };

  void wait(Clip& clip, int frame, bool play);
  void runWaiting();
  void keepTextsWrittenSince(Clip& clip, std::uint64_t since);
  void keepTextsBelow(const std::shared_ptr<DisplayObject>& clip, DisplayObject& object,
                      std::vector<std::string>& path, std::uint64_t since);
  void showKeptTexts();

  int depth_ = 0;
  std::deque<std::function<void()>> waiting_;  // frame changes
  std::deque<std::function<void()>> after_;    // work for when they are done
  std::vector<KeptText> kept_;
};

// Runs work after the running frame actions and their changes (see above),
// or at once when none runs or no engine exists.
void afterFrameChanges(std::function<void()> work);

}  // namespace engine
