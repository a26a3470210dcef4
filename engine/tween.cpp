/*
 * Moves display-object properties from their present values to targets along an easing curve. A
 * call to to() records the start values and takes those properties away from older tweens;
 * update() then advances the clock, writes the values, and removes finished tweens before running
 * their completions. A tween's start is now_, the last time given to the tweener, not the moment
 * of the call.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Both ends return early, so a zero d never reaches a division and the end is exact: ExpoOut's
// formula alone stops at 1 - 2^-10 of the change.
double easeValue(Ease ease, double t, double b, double c, double d) {
  if (d <= 0 || t >= d) return b + c;
  if (t <= 0) return b;
  switch (ease) {
    case Ease::Linear:
      return c * t / d + b;
    case Ease::QuadOut: {
      double u = t / d;
      // With b 0, c 100, d 200 and t 100, u is 0.5 and the result is 75.
      return -c * u * (u - 2) + b;
    }
    case Ease::ExpoOut:
      return c * (-std::pow(2.0, -10 * t / d) + 1) + b;
  }
  return b + c;
}

TweenId Tweener::to(const DisplayObjectPtr& object, TweenTo target, std::int64_t durationMs,
                    Ease ease, std::function<void()> onComplete) {
  TweenId id = nextId_++;
  if (!object) return id;
  std::vector<Channel> channels;
  auto add = [&](const std::optional<double>& value, double DisplayObject::*field) {
    if (!value) return;
    // Starting from the present value means that replacing a tween midway causes no jump.
    channels.push_back({field, (*object).*field, *value});
    // The newer tween owns the property from now on.
    for (auto& t : tweens_)
      if (t.object == object)
        std::erase_if(t.channels, [&](const Channel& c) { return c.field == field; });
  };
  add(target.x, &DisplayObject::x);
  add(target.y, &DisplayObject::y);
  add(target.scaleX, &DisplayObject::scaleX);
  add(target.scaleY, &DisplayObject::scaleY);
  add(target.alpha, &DisplayObject::alpha);
  std::erase_if(tweens_, [](const Tween& t) { return t.channels.empty(); });
  if (channels.empty()) return id;
  // A zero duration writes nothing here; the next update() sets the target and completes it.
  tweens_.push_back(Tween{id, object, std::move(channels), now_,
                          std::max<std::int64_t>(0, durationMs), ease, std::move(onComplete)});
  return id;
}

// The properties stay where the last update left them, and the completion is not called.
void Tweener::cancel(TweenId id) {
  std::erase_if(tweens_, [id](const Tween& t) { return t.id == id; });
}

void Tweener::cancelAll(const DisplayObject* object) {
  std::erase_if(tweens_, [object](const Tween& t) { return t.object.get() == object; });
}

bool Tweener::running(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const Tween& t) { return t.id == id; });
}

bool Tweener::anyRunning(const DisplayObject* object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [object](const Tween& t) { return t.object.get() == object; });
}

std::int64_t Tweener::nextEnd() const {
  std::int64_t best = -1;
  for (const auto& t : tweens_)
    if (best < 0 || t.start + t.duration < best) best = t.start + t.duration;
  return best;
}

void Tweener::update(std::int64_t nowMs) {
  now_ = std::max(now_, nowMs);
  std::vector<Tween> finished;
  for (auto& t : tweens_) {
    std::int64_t elapsed = std::min(now_ - t.start, t.duration);
    for (const auto& c : t.channels)
      (*t.object).*c.field = elapsed >= t.duration
                                 ? c.to
                                 : easeValue(t.ease, static_cast<double>(elapsed), c.from,
                                             c.to - c.from, static_cast<double>(t.duration));
  }
  // Finished tweens leave the list before any completion runs, so a completion
  // may start or cancel tweens freely.
  auto split = std::stable_partition(tweens_.begin(), tweens_.end(), [this](const Tween& t) {
    return now_ - t.start < t.duration;
  });
  std::move(split, tweens_.end(), std::back_inserter(finished));
  tweens_.erase(split, tweens_.end());
  // Cancelling a tween that finished in this same update does not stop its completion, since it
  // has already left tweens_.
  for (auto& t : finished)
    if (t.onComplete) t.onComplete();
}

}  // namespace engine
