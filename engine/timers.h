#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace engine {

using TimerId = std::uint64_t;

// One-shot delays and repeating intervals on the engine's clock. Ids are never
// reused, so clearing a timer that has already ended is harmless.
class Timers {
 public:
  TimerId setTimeout(std::int64_t delayMs, std::function<void()> fn);
  TimerId setInterval(std::int64_t periodMs, std::function<void()> fn);
  void clear(TimerId id);
  bool active(TimerId id) const;
  std::size_t count() const { return timers_.size(); }

  // Earliest due time, or -1 when none is pending.
  std::int64_t nextDue() const;
  // Runs the earliest timer due at or before now; false when none is due.
  bool runOneDue(std::int64_t nowMs);
  void setNow(std::int64_t nowMs) { now_ = nowMs; }
  std::int64_t now() const { return now_; }

 private:
  struct Timer {
    std::int64_t due;
    std::int64_t period;  // 0 for a one-shot delay
    std::function<void()> fn;
  };
  std::map<TimerId, Timer> timers_;
  TimerId nextId_ = 1;
  std::int64_t now_ = 0;
};

}  // namespace engine
