/*
 * Runs the program's main loop over a tree of display objects. advanceTo moves virtual time from
 * one due moment to the next, and a frame tick advances the clips before it sends EnterFrame. The
 * pointer methods hit-test the tree and send events from the object found up through its parents,
 * whereas broadcast goes from a root down. Both gather shared pointers to the receivers before the
 * first listener runs, so listeners may change the tree meanwhile. Engine::current() relies on the
 * global set by the constructor and aborts the process when no engine exists.
 */
#include "engine/engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

Engine* g_current = nullptr;

[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "engine: %s\n", what);
  std::abort();
}

// Gives null for a null object and also for one that no shared pointer owns, so callers must check
// the result.
DisplayObjectPtr shared(DisplayObject* object) {
  return object ? object->weak_from_this().lock() : nullptr;
}

void collect(const DisplayObjectPtr& object, std::vector<DisplayObjectPtr>& out, EventType type) {
  if (object->hasListeners(type)) out.push_back(object);
  for (const auto& child : object->children()) collect(child, out, type);
}

// The pointer built here shares ownership with the display object but points at its Clip part.
// Only a weak form is stored, so the list doesn't keep alive a clip that an earlier clip's advance
// drops.
void collectClips(const DisplayObjectPtr& object, std::vector<std::weak_ptr<Clip>>& out) {
  if (Clip* clip = object->asClip()) out.push_back(std::shared_ptr<Clip>(object, clip));
  for (const auto& child : object->children()) collectClips(child, out);
}

}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  if (g_current) fatal("a second engine was created while one exists");
  // Set before the stage is made, so code that runs while it is built can already reach the
  // engine.
  g_current = this;
  stage_ = make<DisplayObject>();
  stage_->setName("stage");
  stage_->onStage_ = true;
  stage_->everAdded_ = true;
  stage_->mouseEnabled = false;
  stage_->setArtRect({0, 0, config_.stageWidth, config_.stageHeight});
}

Engine::~Engine() {
  // Drop everything while the engine still exists, so destructors that reach
  // for it find it; the tree leaves the stage quietly.
  dragged_.reset();
  frames_.clear();
  tweens_ = Tweener{};
  timers_ = Timers{};
  std::function<void(DisplayObject&)> leave = [&leave](DisplayObject& o) {
    o.onStage_ = false;
    for (const auto& child : o.children()) leave(*child);
  };
  for (const auto& child : stage_->children()) leave(*child);
  stage_.reset();
  g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) fatal("no engine exists");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

std::int64_t Engine::frameTime(std::int64_t k) const {
  // Written as a negation so that NaN is caught along with zero and negative rates; the next tick
  // then lies too far ahead to fall due.
  if (!(config_.frameRate > 0)) return std::numeric_limits<std::int64_t>::max();
  // Worked out from the tick number instead of by adding a rounded step, so rounding errors don't
  // build up: at 24 frames a second, ticks 1, 2 and 3 fall at 41, 83 and 125 ms.
  return static_cast<std::int64_t>(std::floor(static_cast<double>(k) * 1000.0 / config_.frameRate));
}

void Engine::advanceTo(std::int64_t ms) {
  for (;;) {
    std::int64_t next = nextDue();
    if (next > ms) break;
    // Something overdue may report a time before now_; the max keeps the clock from running
    // backwards.
    now_ = std::max(now_, next);
    timers_.setNow(now_);
    tweens_.update(now_);
    while (timers_.runOneDue(now_)) {
    }
    // One pass runs at most one scheduled tick, so a long jump still gives each tick its own
    // moment. The count goes up first, so code inside the tick that asks nextDue() is told about
    // the following tick.
    if (frameTime(scheduledTicks_ + 1) <= now_) {
      ++scheduledTicks_;
      tickFrame();
    }
  }
  now_ = std::max(now_, ms);
  timers_.setNow(now_);
  tweens_.update(now_);
}

std::int64_t Engine::nextDue() const {
  std::int64_t next = frameTime(scheduledTicks_ + 1);
  for (std::int64_t due : {timers_.nextDue(), tweens_.nextEnd()})
    if (due >= 0 && due < next) next = due;
  return next;
}

// Leaves scheduledTicks_ alone, so a direct call adds a tick without shifting the clock's
// schedule. Clips added while others advance wait for the next tick.
void Engine::tickFrame() {
  ++frameTicks_;
  std::vector<std::weak_ptr<Clip>> clips;
  collectClips(stage_, clips);
  for (const auto& weak : clips)
    if (auto clip = weak.lock(); clip && clip->onStage()) clip->advance();
  broadcast(EventType::EnterFrame, *stage_);
}

void Engine::pointerDown(Point p) {
  noteInput();
  pointer_ = p;
  DisplayObject* target = hitTest(p);
  // A press that hits nothing counts as a press on the stage, which lets pointerUp match it with a
  // release over nothing.
  pressed_ = target ? shared(target) : stage_;
  dispatchBubbling(EventType::PointerDown, target, p);
}

void Engine::pointerMove(Point p) {
  noteInput();
  pointer_ = p;
  // The dragged object moves before the hit test below, so hovering is judged from its new
  // position.
  if (dragged_) {
    DisplayObject* parent = dragged_->parent();
    Point local = parent ? parent->stageToLocal(p) : p;
    dragged_->x = local.x + dragOffset_.x;
    dragged_->y = local.y + dragOffset_.y;
  }
  DisplayObjectPtr target = shared(hitTest(p));
  DisplayObjectPtr old = hovered_.lock();
  if (old != target) {
    // Stored before the events go out, so a listener that causes another pointer call finds the
    // new state.
    hovered_ = target;
    if (old && old->onStage()) dispatchBubbling(EventType::PointerOut, old.get(), p);
    if (target && target->onStage()) dispatchBubbling(EventType::PointerOver, target.get(), p);
  }
  dispatchBubbling(EventType::PointerMove, target.get(), p);
}

bool Engine::handCursorAt(Point p) {
  for (const DisplayObject* o = hitTest(p); o; o = o->parent())
    if (o->handCursor) return true;
  return false;
}

void Engine::pointerUp(Point p) {
  noteInput();
  pointer_ = p;
  DisplayObjectPtr target = shared(hitTest(p));
  DisplayObjectPtr pressed = pressed_.lock();
  pressed_.reset();
  dispatchBubbling(EventType::PointerUp, target.get(), p);
  DisplayObjectPtr released = target ? target : stage_;
  // The PointerUp listeners have run by now and may have taken the object off the stage, in which
  // case no Click follows.
  if (pressed && pressed == released && released->onStage())
    dispatchBubbling(EventType::Click, target.get(), p);
}

void Engine::pointerLeave() {
  if (DisplayObjectPtr old = hovered_.lock()) {
    hovered_.reset();
    if (old->onStage()) dispatchBubbling(EventType::PointerOut, old.get(), pointer_);
  }
  broadcast(EventType::PointerLeave, *stage_);
}

void Engine::startDrag(DisplayObject* object) {
  DisplayObjectPtr held = shared(object);
  if (!held) return;
  DisplayObject* parent = held->parent();
  Point local = parent ? parent->stageToLocal(pointer_) : pointer_;
  dragged_ = held;
  // The offset is in the parent's coordinates: an object at x 90 grabbed at x 100 gets -10, and
  // moving the pointer to 120 puts it at 110.
  dragOffset_ = {held->x - local.x, held->y - local.y};
}

void Engine::stopDrag() { dragged_.reset(); }

void Engine::render(Canvas& canvas) const { stage_->render(canvas); }

void Engine::dispatchBubbling(EventType type, DisplayObject* target, Point p) {
  if (!target) target = stage_.get();
  // Holding the whole chain keeps the route fixed even if a listener moves or removes one of its
  // objects.
  std::vector<DisplayObjectPtr> chain;
  for (DisplayObject* o = target; o; o = o->parent())
    if (auto held = shared(o)) chain.push_back(std::move(held));
  Event event;
  event.type = type;
  event.stage = p;
  event.target = target;
  for (const auto& object : chain) {
    object->dispatchHere(event);
    if (event.propagationStopped) break;
  }
}

void Engine::broadcast(EventType type, DisplayObject& root) {
  std::vector<DisplayObjectPtr> listeners;
  if (auto held = shared(&root)) collect(held, listeners, type);
  for (const auto& object : listeners) {
    if (!object->onStage()) continue;  // left the stage during this broadcast
    // Each listener's object gets a fresh event, so stopping propagation in one doesn't silence
    // the rest.
    Event event;
    event.type = type;
    event.stage = pointer_;
    event.target = object.get();
    object->dispatchHere(event);
  }
}

}  // namespace engine
