#pragma once

#include <functional>
#include <memory>

namespace level_runtime {

class LevelController;
class ScrollBarControl;
class SlotClip;

// The scroll of the inventory column: the level's scroll bar callback
// `update`, the column's target offset `nums` and, for levels whose game
// screen carries only the bar's drawn art, the control made on it.
class InventoryScroll {
 public:
  explicit InventoryScroll(LevelController& gm);
  ~InventoryScroll();

  // The column's offset for a knob fraction, animated there.
  void update(double fraction);
  // The offset the last scroll set (not the column's position during its
  // animation).
  double nums() const { return nums_; }
  // The control that reports to update, or null.
  ScrollBarControl* control() const;
  std::shared_ptr<ScrollBarControl> mcScrollbar() const { return mcScrollbar_; }

  // Entry to the game screen: offset 0 and the game screen's own control
  // hooked to update.
  void enterGameScreen();
  // Start of play in levels whose control adopts the drawn art.
  void adoptArt();
  // Scrolls as the bar would, knob following, until the slot's picture
  // stands wholly in the viewport; `then` runs once the column stands still,
  // at once when the slot shows already.
  void reveal(const SlotClip& slot, std::function<void()> then);

 private:
  LevelController& gm_;
  double nums_ = 0;
  std::shared_ptr<ScrollBarControl> mcScrollbar_;
};

}  // namespace level_runtime
