/*
 * Carries a picked-up picture into the slot column and keeps slots and save record in step. A
 * pick-up runs through clickFunction, a scroll, fly and land, with input locked from the first
 * step until the slot has grown to full size or the item is abandoned. The later steps look their
 * objects up again, since the game screen can end in between. makePanel must come first;
 * hideinventary then loads the slots from the record and hooks up their handlers. After a removal,
 * rearrange closes the gap and saves the column.
 */
#include "level_runtime/inventory.h"

#include <algorithm>

#include "engine/engine.h"
#include "level_runtime/level_controller.h"
#include "level_runtime/screen_art.h"
#include "level_runtime/text_util.h"

namespace level_runtime {

namespace {

// Element order is placed, shown, picture, code, as readEntry expects. Both flags are written as
// true, so a slot that is filled but hidden when saved comes back visible on loading.
amf3::Value filledEntry(int picture, const std::string& code) {
  return amf3::makeArray({true, true, picture, code});
}

// An entry is a filled slot only with at least four elements.
bool readEntry(const amf3::Value& v, bool& placed, bool& shown, int& picture, std::string& code) {
  auto list = v.asArray();
  // Empty slots are stored as an empty array, so they fail here and the outputs keep the caller's
  // values.
  if (!list || list->dense.size() < 4) return false;
  placed = list->dense[0].asBool();
  shown = list->dense[1].asBool();
  picture = static_cast<int>(list->dense[2].asInt());
  code = list->dense[3].asString();
  return true;
}

}  // namespace

// Builds the panel, its masked viewport and the 66 hidden slots. The caller must keep the returned
// pointer: only a weak reference stays here, and the raw slot pointers are usable just as long as
// the panel lives.
engine::DisplayObjectPtr Inventory::makePanel() {
  const LevelDefinition& d = gm_.definition();
  const double viewport = d.viewportHeight;
  auto panel = engine::make<engine::Clip>(1);
  panel->stop();
  panel->setName("mcContent");
  panel->x = layout::kPanelX;
  panel->y = layout::kPanelY;
  panel->mouseEnabled = false;
  panel->setArtRect({0, 0, layout::kPanelWidth, viewport});
  panel->setMask(engine::Rect{0, 0, layout::kPanelWidth, viewport});
  panel->setPainter([viewport](engine::Canvas& c, const engine::Clip&) {
    engine::Rect box{25, 0, 90, viewport};
    c.beginPath();
    c.rect(box);
    c.fill(engine::Paint::linear(box.x, 0, box.right(), 0,
                                 {{0, engine::art::palette::woodDark},
                                  {0.5, engine::art::palette::wood},
                                  {1, engine::art::palette::woodDark}}));
  });
  auto column = engine::make<engine::Clip>(1);
  column->stop();
  column->setName("mcContainer");
  column->mouseEnabled = false;
  column->setArtRect({0, 0, layout::kPanelWidth, layout::kColumnHeight});
  // Pointers from an earlier panel would dangle, so the list starts afresh with each panel.
  slots_.clear();
  // A slot's frame number is its picture number, so the clip needs a frame for each item, and at
  // least one when the level has no items.
  int frames = std::max(d.itemCount(), 1);
  for (int n = 1; n <= kSlotCount; ++n) {
    auto slot = engine::make<SlotClip>(frames, d.drawItem ? d.drawItem : drawPlainItem);
    slot->setName(numbered("i", n));
    slot->x = 0;
    slot->y = (n - 1) * layout::kSlotPitch;
    slot->visible = false;
    slots_.push_back(slot.get());
    column->addChild(slot);
  }
  panel->addChild(column);
  content_ = panel;
  return panel;
}

engine::Clip* Inventory::mcContent() const {
  auto c = content_.lock();
  // A panel that still exists but no longer hangs directly on the controller counts as absent.
  // slot() is less strict and asks only whether the panel is alive.
  return c && c->parent() == &gm_ ? static_cast<engine::Clip*>(c.get()) : nullptr;
}

engine::Clip* Inventory::mcContainer() const {
  auto* c = mcContent();
  return c ? c->child<engine::Clip>("mcContainer") : nullptr;
}

std::vector<int> Inventory::pictures() const {
  std::vector<int> out;
  if (content_.expired()) return out;
  for (const SlotClip* s : slots_)
    if (s->placed) out.push_back(s->currentFrame());
  return out;
}

SlotClip* Inventory::slot(int number) const {
  // The expiry test has to come before slots_ is read, since its raw pointers die with the panel.
  if (content_.expired() || number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(number - 1)];
}

SlotClip* Inventory::slotNamed(const std::string& name) const {
  if (name.size() < 2 || name[0] != 'i') return nullptr;
  int n = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return nullptr;
    n = n * 10 + (name[i] - '0');
    // Stopping inside the loop keeps a long run of digits from overflowing n. "i12" gives 1, then
    // 12; "i67" ends here with null; "i0" passes but slot(0) returns null.
    if (n > kSlotCount) return nullptr;
  }
  return slot(n);
}

// Returns the lowest free slot number, or 0 when the column is full or there is no panel. Slot
// numbers start at 1, so slot(0) is null and callers can test the pointer.
int Inventory::checkEmpyplace() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (auto* s = slot(n); s && !s->placed) return n;
  return 0;
}

// Starts a pick-up and returns before the item is taken: the slot, the flag and the record change
// only in land.
void Inventory::clickFunction(int picture, const std::string& takenFlag) {
  if (!engine::Engine::exists() || content_.expired()) return;
  const LevelDefinition& d = gm_.definition();
  gm_.enablefalse();
  auto flyer = engine::make<FlyClip>(picture, d.drawItem ? d.drawItem : drawPlainItem);
  flyer->setName("tweenMc");
  engine::Point at = gm_.stageToLocal(engine::Engine::current().pointer());
  flyer->x = at.x;
  flyer->y = at.y;
  gm_.addChild(flyer);
  int target = checkEmpyplace();
  SlotClip* destination = slot(target);
  if (!destination) {
    abandon(flyer);  // no free slot: nothing to fly to, and input must not stay locked
    return;
  }
  auto weak = gm_.weakSelf();
  // The callbacks hold weak pointers and the slot number instead of raw pointers, because the
  // controller, the flyer or the panel may be gone when they run.
  std::weak_ptr<engine::DisplayObject> weakFly = flyer;
  // The picture waits at the finger while the column brings its slot into view.
  gm_.scroll().reveal(*destination, [weak, weakFly, target, picture, takenFlag] {
    if (auto self = weak.lock()) self->inventory().fly(weakFly, target, picture, takenFlag);
  });
}

void Inventory::fly(std::weak_ptr<engine::DisplayObject> weakFly, int target, int picture,
                    const std::string& takenFlag) {
  auto flyer = weakFly.lock();
  SlotClip* destination = slot(target);
  engine::Clip* panel = mcContent();
  if (!destination || !flyer || !panel) {
    abandon(flyer);
    return;
  }
  // The flyer is a child of the controller, so the slot's place is summed from panel, column
  // offset and slot. With nums at -200 and a slot y of 300, the target is the panel's y plus 170.
  engine::TweenTo to;
  to.x = panel->x + 70;
  // The panel's own offset below the banner is added so the picture lands on
  // the slot wherever the panel stands.
  to.y = panel->y + gm_.scroll().nums() + destination->y + 70;
  to.scaleX = 0.5;
  to.scaleY = 0.5;
  auto weak = gm_.weakSelf();
  engine::Engine::current().tweens().to(
      flyer, to, 500, engine::Ease::QuadOut, [weak, weakFly, target, picture, takenFlag] {
        if (auto self = weak.lock()) self->inventory().land(weakFly, target, picture, takenFlag);
      });
}

// Fills the slot, then writes the entry, the taken flag and the "saved" mark. Picture 7 landing in
// slot 3 stores true, true, 7, "i7" under "inven3". A vanished flyer does not stop this; a
// vanished slot does.
void Inventory::land(std::weak_ptr<engine::DisplayObject> weakFly, int target, int picture,
                     const std::string& takenFlag) {
  auto flyer = weakFly.lock();
  SlotClip* s = slot(target);
  if (!s) {
    abandon(flyer);
    return;
  }
  s->placed = true;
  s->visible = true;
  s->gotoAndStop(picture);
  // The picture grows from nothing in 200 ms, and input is unlocked only when that tween ends.
  s->scaleX = 0;
  s->scaleY = 0;
  engine::TweenTo grow;
  grow.scaleX = 1;
  grow.scaleY = 1;
  auto weak = gm_.weakSelf();
  engine::Engine::current().tweens().to(s->ptr(), grow, 200, engine::Ease::QuadOut, [weak] {
    if (auto self = weak.lock()) self->enabletrue();
  });
  std::string code = numbered("i", picture);
  gm_.record().set(numbered("inven", target), filledEntry(picture, code));
  gm_.setFlag(takenFlag, true);
  s->strName = code;
  if (flyer) {
    flyer->visible = false;
    flyer->removeFromParent();
  }
  // This key is what marks the record as a game in progress: without it hideinventary would empty
  // every slot entry on the next start of play.
  gm_.record().set("saved", "saved");
}

void Inventory::abandon(const engine::DisplayObjectPtr& flyer) {
  // The item is not taken (the game screen ended before it landed).
  if (flyer) flyer->removeFromParent();
  // Releases the lock taken in clickFunction, so each early exit of the pick-up has to come
  // through here.
  gm_.enabletrue();
}

void Inventory::visiblefalse(int picture) {
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    // The match is on the frame alone, and emptied slots keep their last frame. Filled slots stand
    // before the empty ones, so a filled match is found first.
    if (!s || s->currentFrame() != picture) continue;
    s->visible = false;
    s->placed = false;
    rearrange();
    return;
  }
}

// Brings a picture back only while some slot still stands on its frame. If another picture has
// moved into that slot since the removal, nothing matches and nothing changes.
void Inventory::visibletrue(int picture) {
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    if (!s || s->currentFrame() != picture) continue;
    s->visible = true;
    s->placed = true;
    rearrange();
    return;
  }
}

// Closes a gap of one slot by moving each later picture up one place. With A, empty, C, D, empty,
// C moves to slot 2, D to slot 3 and slot 4 ends empty. It must run after each single removal,
// because two empty slots in a row end the walk.
void Inventory::rearrange() {
  if (content_.expired()) return;
  for (int i = 1; i < kSlotCount; ++i) {
    SlotClip* here = slot(i);
    SlotClip* next = slot(i + 1);
    if (here->placed) continue;
    if (!next->placed) break;
    here->gotoAndStop(next->currentFrame());
    here->strName = next->strName;
    // A filled but hidden slot stays hidden when it moves, and navigation is told the new slot
    // name so that it does not keep pointing at the old one.
    if (!next->visible) {
      here->visible = false;
      gm_.navigation().examinedSlotMoved(here->name());
    } else {
      here->visible = true;
    }
    next->visible = false;
    next->placed = false;
    here->placed = true;
  }
  restore();
}

// Rewrites all the slot entries, the empty ones too; otherwise a picture that moved up would also
// remain under its old key.
void Inventory::restore() {
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    if (!s) return;
    std::string key = numbered("inven", n);
    if (s->placed)
      gm_.record().set(key, filledEntry(s->currentFrame(), s->strName));
    else
      gm_.record().set(key, amf3::makeArray());
  }
}

void Inventory::clearHomes() {
  posXarray_.clear();
  posYarray_.clear();
}

void Inventory::hideinventary() {
  if (content_.expired()) return;
  inventaryitemcount_ = kSlotCount;
  // A dummy entry at index 0 lets slot N's home be read at index N.
  posXarray_.assign(1, 0.0);
  posYarray_.assign(1, 0.0);
  // Without the "saved" mark, whatever the slot entries hold is ignored and overwritten with empty
  // arrays.
  bool newGame = !gm_.record().has("saved");
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotClip* s = slot(n);
    std::string key = numbered("inven", n);
    bool placed = false, shown = false;
    int picture = 0;
    std::string code;
    if (newGame) {
      gm_.record().set(key, amf3::makeArray());
      s->placed = false;
      s->visible = false;
    } else if (readEntry(gm_.record().value(key), placed, shown, picture, code)) {
      s->placed = placed;
      s->visible = shown;
      s->gotoAndStop(picture);
      s->strName = code;
    } else {
      s->placed = false;
      s->visible = false;
    }
    s->mouseChildren = false;
    s->handCursor = true;
    // disarm removes the handlers by these names, so the names must stay the same in both places.
    s->on(engine::EventType::PointerDown, "downFun",
          [this](engine::Event& e) { gm_.dragDrop().downFun(e); });
    s->on(engine::EventType::PointerOver, "mouseOver",
          [this, s](engine::Event&) { hoverOver(*s); });
    s->on(engine::EventType::PointerOut, "mouseOut", [this](engine::Event&) { hoverOut(); });
    posXarray_.push_back(s->x);
    posYarray_.push_back(s->y);
  }
  gm_.dragDrop().arm();
}

void Inventory::disarm() {
  for (int n = 1; n <= kSlotCount; ++n)
    if (SlotClip* s = slot(n)) {
      s->off(engine::EventType::PointerDown, "downFun");
      if (gm_.definition().removelDropsHover) {
        s->off(engine::EventType::PointerOver, "mouseOver");
        s->off(engine::EventType::PointerOut, "mouseOut");
      }
    }
}

void Inventory::hoverOver(SlotClip& s) {
  auto* label = gm_.screenObject<engine::TextField>("txtObject");
  if (!label || !s.placed || !s.visible) return;
  int picture = s.currentFrame();
  const auto& names = gm_.definition().itemNames;
  // The picture number indexes itemNames directly. With three names, pictures 0 to 2 have a text
  // and picture 3 shows an empty label.
  label->setText(picture >= 0 && picture < static_cast<int>(names.size())
                     ? names[static_cast<std::size_t>(picture)]
                     : "");
  label->visible = true;
}

void Inventory::hoverOut() {
  // Either the text is emptied and the label stays visible, or the label is hidden with its text
  // kept. hoverOver sets both, so it works after either.
  if (gm_.definition().hoverEmptiedOnLeave) {
    if (auto* label = gm_.screenObject<engine::TextField>("txtObject")) label->setText("");
    return;
  }
  if (auto* label = gm_.screenObject("txtObject")) label->visible = false;
}

}  // namespace level_runtime
