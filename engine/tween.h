#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display_object.h"

namespace engine {

enum class Ease { Linear, QuadOut, ExpoOut };

// Value of an easing curve: start b, change c, time t of duration d.
double easeValue(Ease ease, double t, double b, double c, double d);

// Which properties a tween drives and where to.
struct TweenTo {
  // Defaulted members let callers name only what they drive: TweenTo{.x = 10}.
  std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{};
};

using TweenId = std::uint64_t;

// Tweens of display-object properties over milliseconds. A new tween of a
// property replaces the running tween of that property on the same object; a
// tween left with no property is dropped without calling its completion.
class Tweener {
 public:
  TweenId to(const DisplayObjectPtr& object, TweenTo target, std::int64_t durationMs, Ease ease,
             std::function<void()> onComplete = {});
  void cancel(TweenId id);
  void cancelAll(const DisplayObject* object);
  bool running(TweenId id) const;
  bool anyRunning(const DisplayObject* object) const;
  std::size_t count() const { return tweens_.size(); }

  // Earliest end of a running tween, or -1 when none runs.
  std::int64_t nextEnd() const;
  // Brings every tween to time now; completions run in start order.
  void update(std::int64_t nowMs);
  void setNow(std::int64_t nowMs) { now_ = nowMs; }

 private:
  struct Channel {
    double DisplayObject::*field;
    double from;
    double to;
  };
  struct Tween {
    TweenId id;
    DisplayObjectPtr object;
    std::vector<Channel> channels;
    std::int64_t start;
    std::int64_t duration;
    Ease ease;
    std::function<void()> onComplete;
  };
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
  std::int64_t now_ = 0;
};

}  // namespace engine
