/*
 * Supplies the drawing and lookup pieces the modal panels share: a stage-wide clip that paints
 * backdrop, shadow and the caller's card in that order, a coin badge with its matching text field,
 * and two walks up the parent chain that place a display object within a panel.
 */
#include "host/panels/panel_parts.h"

#include "engine/ui_art.h"
#include "host/widgets.h"

namespace host::panel {

namespace art = engine::art;

std::shared_ptr<engine::Clip> modalClip(
    int frames, engine::Rect card,
    std::function<void(engine::Canvas&, const engine::Rect&, const engine::Clip&)> cardArt) {
  return ui::paintedClip(
      kStage, frames,
      [card, cardArt = std::move(cardArt)](engine::Canvas& c, const engine::Clip& self) {
        c.beginPath();
        c.rect(kStage);
        c.fill(engine::Color{0, 0, 0, 0.55});
        // Drop shadow, then the card itself.
        c.beginPath();
        c.roundedRect({card.x + 6, card.y + 10, card.w, card.h}, 26);
        c.fill(art::palette::shadow);
        cardArt(c, card, self);
      });
}

std::shared_ptr<engine::DisplayObject> coinBalanceBadge(engine::Rect box) {
  return ui::decoration(box, [box](engine::Canvas& c) {
    art::roundedPanel(c, {0, 0, box.w, box.h}, engine::Color::rgb(0x2b1d0e, 0.9),
                      art::palette::gold, box.h / 2);
    // Position and size follow the box height: a box 40 high puts the coin at (22, 20) with size
    // 14. At a height of 12 the size falls to 0.
    art::coin(c, {box.h / 2 + 2, box.h / 2}, box.h / 2 - 6);
  });
}

std::shared_ptr<engine::TextField> coinBalanceText(engine::Rect box) {
  auto text = engine::make<engine::TextField>(engine::Rect{0, 0, box.w, box.h},
                                              ui::textStyle(box.h * 0.55, art::palette::gold), "0");
  text->x = box.x;
  text->y = box.y;
  text->mouseEnabled = false;
  return text;
}

engine::DisplayObject* childOfPressed(engine::DisplayObject* target,
                                      const engine::DisplayObject& root) {
  for (engine::DisplayObject* o = target; o; o = o->parent())
    if (o->parent() == &root) return o;
  return nullptr;
}

// A null target gives false even when ancestor is null too, because the loop body is never
// entered.
bool isOrContains(const engine::DisplayObject* ancestor, const engine::DisplayObject* target) {
  for (const engine::DisplayObject* o = target; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

}  // namespace host::panel
