/*
 * Puts off frame changes requested while frame actions run, and carries them out in order once the
 * outermost action has ended. runAction counts the nesting in depth_, wait queues the changes, and
 * runWaiting empties that queue before it takes any work from afterChanges. Text written between a
 * request and its change is remembered by clip and name path, then put into the field found there
 * after the changes.
 */
#include "engine/frame_order.h"

#include "engine/clip.h"
#include "engine/engine.h"
#include "engine/shapes.h"

namespace engine {

namespace {

// One level of running frame actions, also when the action drops its clip.
struct Depth {
  int& depth;
  explicit Depth(int& d) : depth(d) { ++depth; }
  ~Depth() { --depth; }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;
};

}  // namespace

FrameOrder::~FrameOrder() { clear(); }

void FrameOrder::clear() {
  waiting_.clear();
  after_.clear();
  kept_.clear();
}

FrameOrder* FrameOrder::current() {
  return Engine::exists() ? &Engine::current().frames() : nullptr;
}

void FrameOrder::change(Clip& clip, int frame, bool play) {
  FrameOrder* order = current();
  if (order && order->inAction() && clip.runsCode()) {
    order->wait(clip, frame, play);
    return;
  }
  clip.applyGoto(frame, play);
}

void FrameOrder::enter(Clip& clip, int frame) {
  auto keep = clip.weak_from_this().lock();  // the action may drop the last owner
  // Placements and the frame action run as one unit under runAction, so a change requested in any
  // of these steps can't cut in before the rest are done.
  auto phases = [&clip, frame] {
    clip.currentFrame_ = frame;
    clip.exitPlacements(frame);
    clip.enterPlacements(frame);
    clip.runFrameAction(frame);
  };
  if (FrameOrder* order = current())
    order->runAction(phases);
  else
    phases();
}

void FrameOrder::runAction(const std::function<void()>& action) {
  {
    // The inner block lowers the depth before the test below; otherwise the depth would never be 0
    // there and the queue would not be run.
    Depth scope(depth_);
    if (action) action();
  }
  if (depth_ == 0) runWaiting();
}

void FrameOrder::afterChanges(std::function<void()> work) {
  after_.push_back(std::move(work));
  if (depth_ == 0) runWaiting();  // nothing is running: due now
}

void FrameOrder::wait(Clip& clip, int frame, bool play) {
  // Taken at the time of the request, so the queued job can tell texts written later from those
  // written earlier.
  const std::uint64_t since = TextField::writesSoFar();
  std::weak_ptr<DisplayObject> weak = clip.weak_from_this();
  // A clip that is not shared-owned (one on a test's stack) outlives the queue.
  Clip* unowned = weak.expired() ? &clip : nullptr;
  waiting_.push_back([this, weak, unowned, frame, play, since] {
    std::shared_ptr<DisplayObject> held = weak.lock();
    Clip* target = unowned ? unowned : static_cast<Clip*>(held.get());
    if (!target) return;
    if (frame != target->currentFrame() && TextField::writesSoFar() != since)
      keepTextsWrittenSince(*target, since);
    target->applyGoto(frame, play);
  });
}

void FrameOrder::runWaiting() {
  for (;;) {
    std::deque<std::function<void()>>* from = &waiting_;
    // Checked anew on each pass: if after_ holds A and B, and A queues change C, the order is A,
    // C, B.
    if (waiting_.empty()) {
      showKeptTexts();
      if (after_.empty()) return;
      from = &after_;
    }
    std::function<void()> next = std::move(from->front());
    from->pop_front();
    // Raises the depth while the job runs, so a nested runAction leaves the queue to this loop
    // instead of starting a second one.
    Depth scope(depth_);
    if (next) next();
  }
}

void FrameOrder::keepTextsWrittenSince(Clip& clip, std::uint64_t since) {
  std::shared_ptr<DisplayObject> held = clip.weak_from_this().lock();
  if (!held) return;
  std::vector<std::string> path;
  keepTextsBelow(held, clip, path, since);
}

void FrameOrder::keepTextsBelow(const std::shared_ptr<DisplayObject>& clip, DisplayObject& object,
                                std::vector<std::string>& path, std::uint64_t since) {
  for (const auto& child : object.children()) {
    // This skips the whole subtree too, since names below it could not be reached either.
    if (child->name().empty()) continue;  // no name path leads back to it
    path.push_back(child->name());
    auto* field = dynamic_cast<TextField*>(child.get());
    if (field && field->writtenAt() > since) {
      KeptText text{clip, path, child, field->text(), field->writtenAt()};
      bool replaced = false;
      // One entry is kept per clip and path, and the later write wins, as several queued changes
      // may each find the same field.
      for (auto& k : kept_)
        if (k.path == path && k.clip.lock() == clip) {
          if (k.written < text.written) k = text;
          replaced = true;
        }
      if (!replaced) kept_.push_back(std::move(text));
    }
    keepTextsBelow(clip, *child, path, since);
    path.pop_back();
  }
}

void FrameOrder::showKeptTexts() {
  if (kept_.empty()) return;
  // Moved out first, so the list is already empty if setting a text leads to new entries.
  std::vector<KeptText> kept = std::move(kept_);
  kept_.clear();
  for (const KeptText& k : kept) {
    std::shared_ptr<DisplayObject> clip = k.clip.lock();
    DisplayObject* at = clip.get();
    for (std::size_t i = 0; at && i < k.path.size(); ++i) at = at->childByName(k.path[i]);
    auto* field = dynamic_cast<TextField*>(at);
    // Skips a path that no longer ends in a text field, a field that survived the change, and a
    // new field whose own text was written after the kept one.
    if (!field || field == k.field.lock().get() || field->writtenAt() > k.written) continue;
    field->setText(k.text);
  }
}

// Without an engine there is no queue to wait for, so the work runs at once.
void afterFrameChanges(std::function<void()> work) {
  if (FrameOrder* order = FrameOrder::current())
    order->afterChanges(std::move(work));
  else if (work)
    work();
}

}  // namespace engine
