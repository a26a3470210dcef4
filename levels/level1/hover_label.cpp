/*
 * Adds item names to the inventory's hover text by laying a clip over the screen's own text field.
 * HoverLabel prepares one name per item on the frame of its picture number, and
 * installHoverLabel() puts it in the field and makes each slot, when pointed at, turn the label to
 * the slot's own frame.
 */
#include "levels/level1/hover_label.h"

#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "engine/ui_art.h"
#include "level_runtime/art_kit.h"
#include "level_runtime/level_controller.h"
#include "levels/level1/item_art.h"
#include "levels/level1/item_table.h"
#include "levels/level1/level1_strings.h"
#include "levels/level1/names.h"

namespace level1 {

namespace {

class HoverLabel : public engine::Clip {
 public:
  HoverLabel(const engine::Rect& box, std::string language)
      : engine::Clip(1), language_(std::move(language)) {
    setName("text_mc");
    stop();
    mouseEnabled = false;
    mouseChildren = false;
    auto names = engine::make<engine::Clip>(kItemCount);
    names->setName("e");
    names->stop();
    const engine::TextStyle style =
        level_runtime::centredText(16, engine::art::palette::paper, true);
    for (const ItemInfo& item : itemTable()) {
      const engine::Translations& texts = text(item.textKey);
      std::string language = language_;
      // Item 3 is placed on frames 3 to 3, so the frame number is the picture number, which the
      // slot handler relies on. The closure holds copies, so it doesn't depend on this
      // constructor's locals.
      names->place(named("name", item.picture), item.picture, item.picture,
                   [texts, language, box, style] {
                     return engine::make<engine::LocalizedTextClip>(texts, language, box, style);
                   });
    }
    addChild(names);
  }
  const std::string& language() const { return language_; }

 private:
  std::string language_;
};

}  // namespace

void installHoverLabel(level_runtime::LevelController& gm) {
  auto* field = gm.screenObject<engine::TextField>("txtObject");
  if (!field) return;
  // The field itself shows no text: the language-framed names do.
  field->style().color.a = 0;
  // A label already in the right language is reused, so repeated calls don't stack up labels.
  auto* label = field->child<HoverLabel>("text_mc");
  if (label && label->language() != gm.language()) {
    label->removeFromParent();
    label = nullptr;
  }
  if (!label) {
    auto made = engine::make<HoverLabel>(field->artRect(), gm.language());
    label = made.get();
    field->addChild(made);
  }
  // The label has to be settled before the loop, because the handlers keep the raw `names`
  // pointer.
  engine::Clip* names = label->child<engine::Clip>("e");
  for (int n = 1; n <= level_runtime::kSlotCount; ++n) {
    level_runtime::SlotClip* slot = gm.inventory().slot(n);
    if (!slot) continue;
    slot->on(engine::EventType::PointerOver, "text_mc", [slot, names](engine::Event&) {
      if (names) names->gotoAndStop(slot->currentFrame());
    });
  }
}

}  // namespace level1
