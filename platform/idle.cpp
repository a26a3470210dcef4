/*
 * Keeps one engine timer armed for the moment the idle threshold would run out and compares the
 * clock with the last input time when it fires, so input need not touch the timer. check() rearms
 * it on both its paths, through schedule().
 */
#include "platform/idle.h"

#include <algorithm>

#include "engine/engine.h"

namespace platform {

IdleMonitor::IdleMonitor(engine::Engine& engine, std::int64_t thresholdMs,
                         std::function<void()> onIdle)
    : engine_(engine),
      threshold_(std::max<std::int64_t>(thresholdMs, 1)),
      onIdle_(std::move(onIdle)) {
  schedule(engine_.lastInputTime() + threshold_);
}

IdleMonitor::~IdleMonitor() {
  if (engine::Engine::exists()) engine_.timers().clear(timer_);
}

void IdleMonitor::schedule(std::int64_t at) {
  engine_.timers().clear(timer_);
  timer_ = engine_.timers().setTimeout(std::max<std::int64_t>(at - engine_.now(), 0),
                                       [this] { check(); });
}

void IdleMonitor::check() {
  std::int64_t last = engine_.lastInputTime();
  std::int64_t due = last + threshold_;
  if (engine_.now() < due) {
    schedule(due);
    return;
  }
  // Idle: report once for this spell, then watch for new input.
  schedule(engine_.now() + kRecheckMs);
  // The same input time means the same spell, which has had its report.
  if (last != reportedFor_) {
    reportedFor_ = last;
    if (onIdle_) onIdle_();
  }
}

}  // namespace platform
