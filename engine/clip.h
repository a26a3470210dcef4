#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/display_object.h"

namespace engine {

// A timeline clip: frames numbered from 1, optional frame labels, one action a
// frame, and named children placed on ranges of frames. Entering a frame
// discards the placed children that are not on it, makes the ones that are
// (each enters its own frame 1 at once, running its action), then runs the
// frame's own action. A new clip plays from frame 1 unless told to stop, like
// every timeline; it loops from its last frame back to frame 1. When a frame
// change is made, and what a change asked for inside an action keeps, is the
// frame order's (engine/frame_order.h).
class Clip : public DisplayObject {
 public:
  using FrameAction = std::function<void()>;
  using Factory = std::function<DisplayObjectPtr()>;
  using Painter = std::function<void(Canvas&, const Clip&)>;

  explicit Clip(int totalFrames = 1);

  int totalFrames() const { return totalFrames_; }
  void setTotalFrames(int n);
  int currentFrame() const { return currentFrame_; }
  bool isPlaying() const { return playing_; }

  void addLabel(const std::string& label, int frame);
  // Frame of a label, or 0 when the clip has no such label.
  int frameOf(const std::string& label) const;
  bool hasLabel(const std::string& label) const { return frameOf(label) != 0; }
  // Label placed exactly on the current frame, or "".
  std::string currentFrameLabel() const;
  // Label of the nearest labelled frame at or before the current one, or "".
  std::string currentLabel() const;
  const std::map<std::string, int>& labels() const { return labels_; }

  void setFrameAction(int frame, FrameAction action);
  void setFrameAction(const std::string& label, FrameAction action);
  void clearFrameAction(int frame);

  // Places a named child on frames [from, to]; made on entering one of them,
  // discarded on leaving the range. Placement order is drawing order; placed
  // children lie under the ones added by code. A placement made while the clip
  // already shows one of its frames takes effect at the next frame entered.
  // The label form covers the label's frame up to the next labelled frame.
  void place(const std::string& name, int from, int to, Factory factory);
  void place(const std::string& name, const std::string& label, Factory factory);

  // Playback. A label that the clip lacks leaves it where it is; frame numbers
  // outside 1..totalFrames are held at the nearest end.
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void play() { playing_ = totalFrames_ > 1; }
  void stop() { playing_ = false; }
  void nextFrame();
  void prevFrame();

  // Art drawn under the children, may depend on the frame.
  void setPainter(Painter painter) { painter_ = std::move(painter); }
  void drawSelf(Canvas& canvas) const override;

  // One frame tick while playing (called by the engine).
  void advance();

  void onFirstAdded() override;
  Clip* asClip() override { return this; }

 protected:
  // Called after a frame has been entered and its action has run.
  virtual void onFrameEntered(int frame) {}

 private:
  friend class FrameOrder;
  void requestGoto(int frame, bool play);
  void applyGoto(int frame, bool play);
  // Runs code when it changes frame: has frame actions or placed children.
  bool runsCode() const { return !actions_.empty() || !placements_.empty(); }
  // The phases of entering a frame (FrameOrder runs them in order).
  void exitPlacements(int frame);
  void enterPlacements(int frame);
  void runFrameAction(int frame);

  struct Placement {
    std::string name;
    int from = 1;
    int to = 1;
    Factory factory;
    std::weak_ptr<DisplayObject> instance;
    bool active = false;  // the shown frame lies in [from, to]
  };

  int totalFrames_ = 1;
  int currentFrame_ = 0;  // 0 until the first frame has been entered
  bool playing_ = true;
  std::map<std::string, int> labels_;
  std::map<int, FrameAction> actions_;
  std::vector<Placement> placements_;
  Painter painter_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace engine
