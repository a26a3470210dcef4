/*
 * Moves the inventory column to match a scroll bar fraction and can scroll a given slot into view.
 * Bar movements arrive at update, which works out the offset, stores it in nums_ and animates the
 * column. reveal drives the same path from code and calls back when the animation time is over.
 */
#include "level_runtime/inventory_scroll.h"

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/level_math.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/scroll_bar_control.h"

namespace level_runtime {

namespace {
constexpr std::int64_t kColumnTweenMs = 500;
}  // namespace

InventoryScroll::InventoryScroll(LevelController& gm) : gm_(gm) {}

InventoryScroll::~InventoryScroll() = default;

void InventoryScroll::update(double fraction) {
  auto* column = gm_.inventory().mcContainer();
  if (!column) return;
  double height = column->localBounds().h;
  // Stored before the animation starts, so nums_ is already the final offset while the column is
  // still moving. Inventory::fly aims by it.
  nums_ = scrollOffset(height, gm_.definition().viewportHeight, fraction);
  if (!engine::Engine::exists()) {
    column->y = nums_;
    return;
  }
  engine::TweenTo to;
  to.y = nums_;
  engine::Engine::current().tweens().to(column->ptr(), to, kColumnTweenMs, engine::Ease::ExpoOut);
}

ScrollBarControl* InventoryScroll::control() const {
  // The control made by adoptArt takes precedence over a child of the controller.
  if (mcScrollbar_) return mcScrollbar_.get();
  return gm_.child<ScrollBarControl>("mcScrollbar");
}

void InventoryScroll::enterGameScreen() {
  nums_ = 0;
  if (auto* bar = gm_.child<ScrollBarControl>("mcScrollbar"))
    bar->initialize([this](double fraction) { update(fraction); });
}

void InventoryScroll::adoptArt() {
  mcScrollbar_ = engine::make<ScrollBarControl>();
  mcScrollbar_->init(gm_.screenObject("_mcScrollbar"));
  mcScrollbar_->initialize([this](double fraction) { update(fraction); });
}

void InventoryScroll::reveal(const SlotClip& slot, std::function<void()> then) {
  auto* column = gm_.inventory().mcContainer();
  const double viewport = gm_.definition().viewportHeight;
  const double top = slot.y + layout::kSlotArt.y;
  const double bottom = slot.y + layout::kSlotArt.bottom();
  // The visible stretch of the column runs from -nums_ to viewport - nums_: with nums_ at -200 and
  // a viewport of 450, from 200 to 650.
  if (!column || !engine::Engine::exists() || (top >= -nums_ && bottom <= viewport - nums_)) {
    then();
    return;
  }
  // The knob position nearest to the present one, in the bar's hundredths,
  // that shows the whole picture.
  const double height = column->localBounds().h;
  auto shownFrom = [&](int k) { return -scrollOffset(height, viewport, k / 100.0); };
  int k = -1;
  // For a slot below the view, the smallest knob step that reaches its bottom edge is taken; for
  // one above, the largest step that still starts at or before its top.
  if (bottom > viewport - nums_) {
    for (int i = 0; i <= 100 && k < 0; ++i)
      if (shownFrom(i) + viewport >= bottom) k = i;
  } else {
    for (int i = 100; i >= 0 && k < 0; --i)
      if (shownFrom(i) <= top) k = i;
  }
  if (k < 0) {
    then();
    return;
  }
  const double fraction = k / 100.0;
  ScrollBarControl* bar = control();
  // A bar already at this fraction is bypassed, and update is called directly to move the column.
  if (bar && bar->fraction() != fraction)
    bar->scrollTo(fraction);  // the bar reports to update
  else
    update(fraction);
  auto weak = gm_.weakSelf();
  // The delay equals the column's tween time. If the controller is gone by then, the callback is
  // dropped.
  engine::Engine::current().timers().setTimeout(kColumnTweenMs, [weak, then = std::move(then)] {
    if (weak.lock()) then();
  });
}

}  // namespace level_runtime
