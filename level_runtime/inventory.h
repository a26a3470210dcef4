#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/display_object.h"
#include "level_runtime/slot_clip.h"

namespace level_runtime {

class LevelController;

constexpr int kSlotCount = 66;

// The inventory panel of the game screen: the 66 slots of its column, the
// pick-up flight, removal and compaction, the slots' record entries
// `inven1`..`inven66` and the item name shown while the finger rests on a
// slot.
class Inventory {
 public:
  explicit Inventory(LevelController& gm) : gm_(gm) {}

  // The panel mcContent with its column mcContainer, made with the game screen.
  engine::DisplayObjectPtr makePanel();
  engine::Clip* mcContent() const;
  engine::Clip* mcContainer() const;
  SlotClip* slot(int number) const;
  // The slot named "i<N>", or null.
  SlotClip* slotNamed(const std::string& name) const;
  // Picture numbers of the filled slots, in slot order.
  std::vector<int> pictures() const;

  // Flies the picture from the finger into the first free slot (the column
  // first scrolls it into view) and sets the taken flag when it lands.
  void clickFunction(int picture, const std::string& takenFlag);
  void visiblefalse(int picture);
  void visibletrue(int picture);
  int checkEmpyplace() const;
  void rearrange();
  void restore();
  // Builds the slots from the record at the start of play.
  void hideinventary();
  // The home lists emptied on entry to the game screen.
  void clearHomes();
  // Unregisters the slots' press handlers (and hover handlers where the level
  // drops them).
  void disarm();

  int inventaryitemcount() const { return inventaryitemcount_; }
  // Home x and y of slot N at index N; index 0 unused.
  const std::vector<double>& posXarray() const { return posXarray_; }
  const std::vector<double>& posYarray() const { return posYarray_; }

 private:
  void fly(std::weak_ptr<engine::DisplayObject> flyer, int target, int picture,
           const std::string& takenFlag);
  void land(std::weak_ptr<engine::DisplayObject> flyer, int target, int picture,
            const std::string& takenFlag);
  void abandon(const engine::DisplayObjectPtr& flyer);
  void hoverOver(SlotClip& slot);
  void hoverOut();

  LevelController& gm_;
  std::weak_ptr<engine::DisplayObject> content_;
  std::vector<SlotClip*> slots_;  // valid while content_ lives
  int inventaryitemcount_ = 0;
  std::vector<double> posXarray_;
  std::vector<double> posYarray_;
};

}  // namespace level_runtime
