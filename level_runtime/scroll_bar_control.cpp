/*
 * Drives a scroll bar from its own drawn parts or from parts adopted out of existing art, and
 * reports the position to a callback as a fraction in hundredths. Optional init() adopts the art,
 * and initialize() then attaches the handlers and sets direction and step. A press sets the hold
 * mode and follows the pointer on the surrounding surface, until a release ends it through
 * unfollow(). Track, knob and arrow input all compute a clamped knob position along the track and
 * pass it to report().
 */
#include "level_runtime/scroll_bar_control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/shapes.h"

namespace level_runtime {

namespace {

constexpr std::int64_t kKnobTweenMs = 400;
constexpr std::int64_t kRepeatDelayMs = 200;
constexpr std::int64_t kRepeatPeriodMs = 10;
constexpr const char* kPartKey = "scrollbar";

std::shared_ptr<engine::Shape> makePart(const std::string& name, engine::Color fill) {
  auto s = engine::make<engine::Shape>();
  s->setName(name);
  // A raw pointer is enough, since the shape holds its own painter; a shared one would make the
  // shape keep itself alive.
  s->setPainter([raw = s.get(), fill](engine::Canvas& canvas) {
    canvas.beginPath();
    canvas.roundedRect(raw->artRect(), std::min(raw->artRect().w, raw->artRect().h) / 2);
    canvas.fill(fill);
  });
  return s;
}

// A triangle pointing back (up or left) or on (down or right).
void drawArrow(engine::Shape& arrow, bool on, const bool* vertical) {
  // The direction is read through the pointer at paint time, so a later initialize() call can turn
  // the arrows without setting new painters. The flag must stay valid as long as the arrow can be
  // painted.
  arrow.setPainter([raw = &arrow, on, vertical](engine::Canvas& canvas) {
    const engine::Rect r = raw->artRect();
    canvas.beginPath();
    canvas.roundedRect(r, 5);
    canvas.fill(engine::Color::rgb(0x6b4a2b));
    double cx = r.x + r.w / 2, cy = r.y + r.h / 2, s = std::min(r.w, r.h) * 0.28;
    // The sign decides which side the tip is on. In a 20 by 20 box s is 5.6, so a forward arrow
    // has its base 2.8 before the centre and its tip 2.8 after it.
    double d = on ? s / 2 : -s / 2;
    canvas.beginPath();
    if (*vertical) {
      canvas.moveTo(cx - s, cy - d);
      canvas.lineTo(cx + s, cy - d);
      canvas.lineTo(cx, cy + d);
    } else {
      canvas.moveTo(cx - d, cy - s);
      canvas.lineTo(cx - d, cy + s);
      canvas.lineTo(cx + d, cy);
    }
    canvas.closePath();
    canvas.fill(engine::Color::rgb(0xf3e2c0));
  });
}

}  // namespace

ScrollBarControl::ScrollBarControl(double trackLength, double knobLength, double width)
    : engine::Clip(1), trackLength_(trackLength), knobLength_(knobLength), width_(width) {
  // The address makes the key unique, so several bars on one surface do not remove each other's
  // handlers. The parts can share a fixed key because each belongs to one bar.
  key_ = "ScrollBarControl@" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  stop();
  auto track = engine::make<engine::DisplayObject>();
  track->setName("mcTrack");
  auto bg = makePart("mcBG", engine::Color::rgb(0xd9c29a));
  auto knob = makePart("mcDrag", engine::Color::rgb(0x8a5a2e));
  auto up = makePart("mcUpLeft", engine::Color::rgb(0x6b4a2b));
  auto down = makePart("mcDownRight", engine::Color::rgb(0x6b4a2b));
  drawArrow(*up, false, &vertical_);
  drawArrow(*down, true, &vertical_);
  track->addChild(bg);
  track->addChild(knob);
  addChild(track);
  addChild(up);
  addChild(down);
  // The child list owns the parts. These members only refer to them, in the same way as they later
  // refer to adopted art.
  track_ = track;
  bg_ = bg;
  knob_ = knob;
  up_ = up;
  down_ = down;
  layoutOwnParts();
}

ScrollBarControl::~ScrollBarControl() {
  // Handlers of adopted parts and of the surface point at this control.
  clear();
  unfollow();
}

void ScrollBarControl::layoutOwnParts() {
  // Adopted art keeps the layout it came with.
  if (adopted_) return;
  auto *track = part(track_), *bg = part(bg_), *knob = part(knob_), *up = part(up_),
       *down = part(down_);
  double w = width_, t = trackLength_, k = knobLength_;
  if (vertical_) {
    up->setArtRect({0, 0, w, w});
    track->x = 0;
    track->y = w;
    bg->setArtRect({0, 0, w, t});
    // The knob is inset so the track shows beside it.
    knob->setArtRect({0, 0, w - 8, k});
    knob->x = 4;
    down->setArtRect({0, 0, w, w});
    down->x = 0;
    // The arrows are squares of the bar's width at both ends: with width 20 and track 200, this
    // one starts at 220 and the bar is 240 long.
    down->y = w + t;
  } else {
    up->setArtRect({0, 0, w, w});
    track->x = w;
    track->y = 0;
    bg->setArtRect({0, 0, t, w});
    knob->setArtRect({0, 0, k, w - 8});
    knob->y = 4;
    down->setArtRect({0, 0, w, w});
    down->x = w + t;
    down->y = 0;
  }
}

// Takes over the parts of existing art by their instance names. Track, background and knob are
// required, the arrows optional. The bar is left without handlers, so initialize() has to follow.
void ScrollBarControl::init(engine::DisplayObject* art) {
  if (!art) return;
  auto* track = art->findPath("mcTrack");
  auto* bg = track ? track->childByName("mcBG") : nullptr;
  auto* knob = track ? track->childByName("mcDrag") : nullptr;
  if (!bg || !knob) return;  // not a scroll bar's art: keep the own parts
  // Must come before the references change, because afterwards clear() could no longer reach the
  // handlers on the old parts.
  clear();
  track_ = track->weak_from_this();
  bg_ = bg->weak_from_this();
  knob_ = knob->weak_from_this();
  auto* up = art->findPath("mcUpLeft");
  auto* down = art->findPath("mcDownRight");
  up_ = up ? up->weak_from_this() : std::weak_ptr<engine::DisplayObject>{};
  down_ = down ? down->weak_from_this() : std::weak_ptr<engine::DisplayObject>{};
  // Looked up once, so the art must already be attached to its parent; otherwise a drag cannot
  // follow the pointer beyond the parts.
  surface_ =
      art->parent() ? art->parent()->weak_from_this() : std::weak_ptr<engine::DisplayObject>{};
  adopted_ = true;
  // The control's own parts would only cover the adopted art.
  for (const char* name : {"mcTrack", "mcUpLeft", "mcDownRight"})
    if (auto* own = childByName(name); own && own != track && own != up && own != down)
      own->visible = false;
}

engine::DisplayObject* ScrollBarControl::surface() const {
  if (adopted_) return part(surface_);
  return parent();
}

void ScrollBarControl::initialize(std::function<void(double)> callback, bool vertical, bool arrows,
                                  double step) {
  // Removes the handlers and repeat timers of an earlier call before the new settings apply.
  clear();
  callback_ = std::move(callback);
  vertical_ = vertical;
  arrows_ = arrows;
  step_ = step;
  // Needs the new direction, as it places the parts along that axis.
  layoutOwnParts();
  using engine::EventType;
  auto arm = [](engine::DisplayObject* o) {
    if (o) o->handCursor = true;
  };
  if (auto* bg = part(bg_)) {
    arm(bg);
    bg->on(EventType::PointerDown, kPartKey, [this](engine::Event& e) {
      hold_ = Hold::Track;
      follow(true);
      trackStep(e.stage);
    });
    bg->on(EventType::PointerUp, kPartKey, [this](engine::Event&) { unfollow(); });
  }
  if (auto* knob = part(knob_)) {
    arm(knob);
    knob->on(EventType::PointerDown, kPartKey, [this](engine::Event& e) {
      engine::DisplayObject* k = part(knob_);
      engine::Point local = k->stageToLocal(e.stage);
      // Remembers where on the knob it was grabbed, so that knobMove() keeps that point under the
      // pointer and the knob does not jump.
      grabOffset_ = vertical_ ? local.y : local.x;
      hold_ = Hold::Knob;
      follow(true);
    });
    knob->on(EventType::PointerUp, kPartKey, [this](engine::Event&) { unfollow(); });
  }
  auto* up = part(up_);
  auto* down = part(down_);
  if (arrows_) {
    // Direction 1 moves towards the end of the track and -1 towards its start.
    for (auto [arrow, direction] : {std::pair{down, 1}, std::pair{up, -1}}) {
      if (!arrow) continue;
      arrow->visible = true;
      arm(arrow);
      arrow->on(EventType::PointerDown, kPartKey,
                [this, direction](engine::Event&) { arrowPress(direction); });
      arrow->on(EventType::PointerUp, kPartKey, [this](engine::Event&) { unfollow(); });
    }
    // arrowPress() does nothing until this is set, and clear() uses it to know that there may be
    // timers to stop.
    repeatMade_ = true;
  } else {
    if (up) up->visible = false;
    if (down) down->visible = false;
  }
  armed_ = true;
}

void ScrollBarControl::clear() {
  using engine::EventType;
  for (auto* o : {part(bg_), part(knob_), part(up_), part(down_)}) {
    if (!o) continue;
    o->off(EventType::PointerDown, kPartKey);
    o->off(EventType::PointerUp, kPartKey);
    o->handCursor = false;
  }
  if (repeatMade_) {
    stopArrow();
    repeatMade_ = false;
  }
  armed_ = false;
}

// Unlike report(), this calls the callback even if the fraction was already 0, so the content can
// be forced back to its start.
void ScrollBarControl::reset(bool notify) {
  setKnob(0);
  fraction_ = 0;
  if (notify && callback_) callback_(0);
}

void ScrollBarControl::scrollTo(double fraction) {
  double target = std::clamp(fraction, 0.0, 1.0) * range();
  if (engine::Engine::exists())
    animateKnob(target);
  else
    setKnob(target);
  // Reports the final position at once, so the content does not wait for the knob's 400 ms tween.
  report(target);
}

double ScrollBarControl::lengthOf(const engine::DisplayObject* o) const {
  if (!o) return 0;
  // Measures in the parent's coordinates, so scaled art counts with its displayed size there.
  engine::Rect r = o->localTransform().apply(o->localBounds());
  return vertical_ ? r.h : r.w;
}

double ScrollBarControl::range() const {
  // The knob's leading edge can travel the track's length less its own: 260 and 60 give 200. A
  // knob longer than the track gives 0, which pins it at the start.
  return std::max(0.0, lengthOf(part(bg_)) - lengthOf(part(knob_)));
}

double ScrollBarControl::fractionOf(double position) const {
  double r = range();
  // Without room to move there is no ratio to compute, and dividing would fail.
  if (r <= 0) return 0;
  // Hundredths, halves up; the small margin keeps an exact half from
  // rounding down through floating-point error.
  return std::floor(position / r * 100 + 0.5 + 1e-9) / 100;
}

double ScrollBarControl::along(engine::Point stage) const {
  engine::DisplayObject* track = part(track_);
  // The knob is a child of the track, so track coordinates can be compared directly with its x or
  // y.
  engine::Point local = track ? track->stageToLocal(stage) : stage;
  return vertical_ ? local.y : local.x;
}

double ScrollBarControl::knobPosition() const {
  engine::DisplayObject* knob = part(knob_);
  if (!knob) return 0;
  return vertical_ ? knob->y : knob->x;
}

void ScrollBarControl::setKnob(double position) {
  auto knob = knob_.lock();
  if (!knob) return;
  // A tween still running would otherwise move the knob away from the position set here.
  if (engine::Engine::exists()) engine::Engine::current().tweens().cancelAll(knob.get());
  (vertical_ ? knob->y : knob->x) = position;
}

void ScrollBarControl::animateKnob(double position) {
  auto knob = knob_.lock();
  if (!knob) return;
  engine::TweenTo to;
  // Only the scrolling axis is given to the tween, so the inset across the bar stays as it is.
  if (vertical_)
    to.y = position;
  else
    to.x = position;
  engine::Engine::current().tweens().to(knob, to, kKnobTweenMs, engine::Ease::ExpoOut);
}

void ScrollBarControl::report(double position) {
  double f = fractionOf(position);
  // Small moves that round to the same hundredth cause no callback: with a range of 200, going
  // from 100 to 100.5 stays at 0.5.
  if (f == fraction_) return;
  // Stored before the call, so a callback that scrolls the bar again is compared with the new
  // value.
  fraction_ = f;
  if (callback_) callback_(f);
}

void ScrollBarControl::follow(bool moves) {
  // Listening on the surface keeps a drag going when the pointer slips off the narrow bar, and
  // catches a release outside it.
  engine::DisplayObject* s = surface();
  if (!s) return;
  using engine::EventType;
  if (moves)
    s->on(EventType::PointerMove, key_, [this](engine::Event& e) {
      if (hold_ == Hold::Track)
        trackStep(e.stage);
      else if (hold_ == Hold::Knob)
        knobMove(e.stage);
    });
  s->on(EventType::PointerUp, key_, [this](engine::Event&) { unfollow(); });
}

void ScrollBarControl::unfollow() {
  if (hold_ == Hold::Arrow) stopArrow();
  // Cleared even when there is no surface, so a release on the part itself still ends the hold.
  hold_ = Hold::None;
  if (engine::DisplayObject* s = surface()) {
    s->off(engine::EventType::PointerMove, key_);
    s->off(engine::EventType::PointerUp, key_);
  }
}

void ScrollBarControl::trackStep(engine::Point stage) {
  // Centres the knob on the pointer: at 130 with a knob of 60 the target is 100. Moves during the
  // hold come here too, so the knob keeps following.
  double target = std::round(along(stage) - lengthOf(part(knob_)) / 2);
  target = std::clamp(target, 0.0, range());
  animateKnob(target);
  report(target);
}

void ScrollBarControl::knobMove(engine::Point stage) {
  // Clamping holds the knob at the end of the track while the pointer goes further.
  double target = std::clamp(along(stage) - grabOffset_, 0.0, range());
  animateKnob(target);
  report(target);
}

void ScrollBarControl::arrowPress(int direction) {
  if (!repeatMade_) return;
  // Stops timers of a previous press first; overwriting their ids would leave them running with no
  // way to clear them.
  stopArrow();
  direction_ = direction;
  hold_ = Hold::Arrow;
  follow(false);
  auto& timers = engine::Engine::current().timers();
  pendingStart_ = timers.setTimeout(kRepeatDelayMs, [this] {
    // The timeout has fired, so its id must not be cleared later by stopArrow().
    pendingStart_ = 0;
    repeat_ = engine::Engine::current().timers().setInterval(kRepeatPeriodMs,
                                                             [this] { arrowStep(step_); });
  });
  // A short tap moves two steps at once; holding adds one step every 10 ms after the 200 ms delay.
  // With a step of 3 that is 6, then 3 at a time.
  arrowStep(2 * step_);
}

void ScrollBarControl::arrowStep(double amount) {
  // Starts from where the knob is now, even in the middle of a tween, and setKnob() then ends that
  // tween.
  double p = knobPosition() + (direction_ == 1 ? amount : -amount);
  p = std::clamp(p, 0.0, range());
  setKnob(p);
  report(p);
}

void ScrollBarControl::stopArrow() {
  if (!engine::Engine::exists()) return;
  auto& timers = engine::Engine::current().timers();
  if (pendingStart_) timers.clear(pendingStart_);
  if (repeat_) timers.clear(repeat_);
  // Zero means that no timer is pending, which lets this be called repeatedly.
  pendingStart_ = repeat_ = 0;
}

}  // namespace level_runtime
