/*
 * Holds a clip's labels, frame actions and placements, and turns playback calls into frame
 * requests clamped to the timeline. The requests, ticks and the first adding to a parent all go
 * through FrameOrder, which comes back through applyGoto and the three entry phases. Those phases
 * share the placements' active flags and weak instance pointers; currentFrame_ is only read here.
 */
#include "engine/clip.h"

#include <algorithm>

#include "engine/frame_order.h"

namespace engine {

Clip::Clip(int totalFrames) : totalFrames_(std::max(1, totalFrames)) {}

void Clip::setTotalFrames(int n) { totalFrames_ = std::max(1, n); }

void Clip::addLabel(const std::string& label, int frame) {
  labels_[label] = std::clamp(frame, 1, totalFrames_);
}

int Clip::frameOf(const std::string& label) const {
  auto it = labels_.find(label);
  return it == labels_.end() ? 0 : it->second;
}

std::string Clip::currentFrameLabel() const {
  for (const auto& [label, frame] : labels_)
    if (frame == currentFrame_) return label;
  return "";
}

std::string Clip::currentLabel() const {
  std::string best;
  int bestFrame = 0;
  // With labels on frames 1 and 5, frame 7 gives the one on 5. Labels sharing a frame resolve to
  // the first by name, as the comparison is strict.
  for (const auto& [label, frame] : labels_)
    if (frame <= currentFrame_ && frame > bestFrame) {
      best = label;
      bestFrame = frame;
    }
  return best;
}

void Clip::setFrameAction(int frame, FrameAction action) { actions_[frame] = std::move(action); }

void Clip::setFrameAction(const std::string& label, FrameAction action) {
  if (int frame = frameOf(label)) setFrameAction(frame, std::move(action));
}

void Clip::clearFrameAction(int frame) { actions_.erase(frame); }

void Clip::place(const std::string& name, int from, int to, Factory factory) {
  from = std::clamp(from, 1, totalFrames_);
  to = std::clamp(to, from, totalFrames_);
  placements_.push_back(Placement{name, from, to, std::move(factory), {}, false});
}

void Clip::place(const std::string& name, const std::string& label, Factory factory) {
  int from = frameOf(label);
  if (from == 0) return;
  int to = totalFrames_;
  // With labels on 1, 5 and 9 of 12 frames, the one on 5 covers 5 to 8 and the one on 9 covers 9
  // to 12.
  for (const auto& entry : labels_)
    if (int frame = entry.second; frame > from) to = std::min(to, frame - 1);
  place(name, from, to, std::move(factory));
}

void Clip::gotoAndStop(int frame) { requestGoto(frame, false); }

void Clip::gotoAndStop(const std::string& label) {
  if (int frame = frameOf(label)) requestGoto(frame, false);
}

void Clip::gotoAndPlay(int frame) { requestGoto(frame, true); }

void Clip::gotoAndPlay(const std::string& label) {
  if (int frame = frameOf(label)) requestGoto(frame, true);
}

void Clip::nextFrame() { requestGoto(std::max(1, currentFrame_ + 1), false); }

void Clip::prevFrame() { requestGoto(std::max(1, currentFrame_ - 1), false); }

void Clip::drawSelf(Canvas& canvas) const {
  if (painter_) painter_(canvas, *this);
}

void Clip::advance() {
  // Frame 0 means nothing has been entered yet; onFirstAdded makes that first entry, not a tick.
  if (!playing_ || totalFrames_ <= 1 || currentFrame_ == 0) return;
  requestGoto(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1, true);
}

void Clip::onFirstAdded() {
  if (currentFrame_ == 0) FrameOrder::enter(*this, 1);
}

void Clip::requestGoto(int frame, bool play) {
  FrameOrder::change(*this, std::clamp(frame, 1, totalFrames_), play);
}

void Clip::applyGoto(int frame, bool play) {
  playing_ = play;
  // Going to the frame already shown changes only the playing state: its action does not run
  // again.
  if (frame != currentFrame_) FrameOrder::enter(*this, frame);
}

void Clip::exitPlacements(int frame) {
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    Placement& p = placements_[i];
    bool covers = frame >= p.from && frame <= p.to;
    if (covers || !p.active) continue;
    p.active = false;
    auto instance = p.instance.lock();
    p.instance.reset();
    // A child that has since moved to another parent is left there.
    if (instance && instance->parent() == this) removeChild(instance.get());
  }
}

void Clip::enterPlacements(int frame) {
  std::weak_ptr<DisplayObject> previous;  // the last placed instance made or kept
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    bool covers = frame >= placements_[i].from && frame <= placements_[i].to;
    if (!covers) continue;
    if (placements_[i].active) {
      auto instance = placements_[i].instance.lock();
      if (instance && instance->parent() == this) previous = instance;
      continue;
    }
    // Set before the factory runs, so a factory that makes nothing is not asked again until the
    // range is left and re-entered.
    placements_[i].active = true;
    // Copied, and placements reached by index, because a factory may call place() and reallocate
    // the vector.
    Factory factory = placements_[i].factory;
    DisplayObjectPtr made = factory ? factory() : nullptr;
    if (!made) continue;
    made->setName(placements_[i].name);
    placements_[i].instance = made;
    auto before = previous.lock();
    // Goes just above the previous placed child, or to the bottom if there is none, which keeps
    // placed children under those added by code.
    std::size_t at = before && before->parent() == this ? childIndex(before.get()) + 1 : 0;
    previous = made;
    addChildAt(std::move(made), at);
  }
}

void Clip::runFrameAction(int frame) {
  auto it = actions_.find(frame);
  if (it != actions_.end() && it->second) {
    FrameAction action = it->second;  // it may replace itself
    action();
  }
  onFrameEntered(frame);
}

}  // namespace engine
