#include "engine/timers.h"

#include <algorithm>

namespace engine {

TimerId Timers::setTimeout(std::int64_t delayMs, std::function<void()> fn) {
  TimerId id = nextId_++;
  timers_[id] = Timer{now_ + std::max<std::int64_t>(0, delayMs), 0, std::move(fn)};
  return id;
}

TimerId Timers::setInterval(std::int64_t periodMs, std::function<void()> fn) {
  // A zero period would run forever at one instant.
  std::int64_t period = std::max<std::int64_t>(1, periodMs);
  TimerId id = nextId_++;
  timers_[id] = Timer{now_ + period, period, std::move(fn)};
  return id;
}

void Timers::clear(TimerId id) { timers_.erase(id); }

bool Timers::active(TimerId id) const { return timers_.count(id) != 0; }

std::int64_t Timers::nextDue() const {
  std::int64_t best = -1;
  for (const auto& [id, t] : timers_)
    if (best < 0 || t.due < best) best = t.due;
  return best;
}

bool Timers::runOneDue(std::int64_t nowMs) {
  now_ = std::max(now_, nowMs);
  auto best = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it)  // ids ascend: ties go to the older
    if (it->second.due <= now_ && (best == timers_.end() || it->second.due < best->second.due))
      best = it;
  if (best == timers_.end()) return false;
  std::function<void()> fn;
  if (best->second.period > 0) {
    // Rescheduled before it runs, so clearing itself in the callback ends it; the
    // callback runs from a copy, since clearing destroys the stored one.
    best->second.due += best->second.period;
    fn = best->second.fn;
  } else {
    fn = std::move(best->second.fn);
    timers_.erase(best);
  }
  if (fn) fn();
  return true;
}

}  // namespace engine
