#include "engine/clip.h"

#include <algorithm>

#include "engine/engine.h"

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
  if (!playing_ || totalFrames_ <= 1 || currentFrame_ == 0) return;
  requestGoto(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1, true);
}

void Clip::onFirstAdded() {
  if (currentFrame_ == 0) enterFrame(1);
}

void Clip::requestGoto(int frame, bool play) {
  frame = std::clamp(frame, 1, totalFrames_);
  // A clip without frame actions or placed children (a picture that shows one
  // frame of several: an inventory slot, a text, a wheel) runs no code when
  // it changes frame, so it changes at once even inside an action; deferring
  // it would let the action read a frame that is no longer true.
  bool runsCode = !actions_.empty() || !placements_.empty();
  if (runsCode && Engine::exists() && Engine::current().inFrameAction()) {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    if (weak.expired()) {
      // Not shared-owned (a clip on the stack of a test): it outlives the queue.
      Engine::current().deferFrameChange([this, frame, play] { applyGoto(frame, play); });
    } else {
      Engine::current().deferFrameChange([weak, frame, play] {
        if (auto self = weak.lock()) static_cast<Clip&>(*self).applyGoto(frame, play);
      });
    }
    return;
  }
  applyGoto(frame, play);
}

void Clip::applyGoto(int frame, bool play) {
  playing_ = play;
  if (frame != currentFrame_) enterFrame(frame);
}

void Clip::enterFrame(int frame) {
  auto keep = weak_from_this().lock();  // the action may drop the last owner
  auto body = [this, frame] {
    currentFrame_ = frame;
    syncPlacements(frame);
    auto it = actions_.find(frame);
    if (it != actions_.end() && it->second) {
      FrameAction action = it->second;  // it may replace itself
      action();
    }
    onFrameEntered(frame);
  };
  // The whole frame change counts as a frame action, so that frame changes that
  // the children's first frames ask for wait until this one is done.
  if (Engine::exists())
    Engine::current().runFrameAction(body);
  else
    body();
}

void Clip::syncPlacements(int frame) {
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    Placement& p = placements_[i];
    bool covers = frame >= p.from && frame <= p.to;
    if (covers || !p.active) continue;
    p.active = false;
    auto instance = p.instance.lock();
    p.instance.reset();
    if (instance && instance->parent() == this) removeChild(instance.get());
  }
  std::weak_ptr<DisplayObject> previous;  // the last placed instance made or kept
  for (std::size_t i = 0; i < placements_.size(); ++i) {
    bool covers = frame >= placements_[i].from && frame <= placements_[i].to;
    if (!covers) continue;
    if (placements_[i].active) {
      auto instance = placements_[i].instance.lock();
      if (instance && instance->parent() == this) previous = instance;
      continue;
    }
    placements_[i].active = true;
    Factory factory = placements_[i].factory;
    DisplayObjectPtr made = factory ? factory() : nullptr;
    if (!made) continue;
    made->setName(placements_[i].name);
    placements_[i].instance = made;
    auto before = previous.lock();
    std::size_t at = before && before->parent() == this ? childIndex(before.get()) + 1 : 0;
    previous = made;
    addChildAt(std::move(made), at);
  }
}

}  // namespace engine
