/*
 * Builds a hint clip from the look's icon, drawing and price, and places the localized text on its
 * open frame, 2.
 */
#include "level_runtime/hint_icon.h"

#include "engine/shapes.h"

namespace level_runtime {

std::shared_ptr<HintClip> hintIcon(const HintLook& look, const engine::Translations& texts,
                                   const std::string& language) {
  auto hint = engine::make<HintClip>(look.icon, look.openArt, look.price);
  const engine::Rect panel = look.panel;
  // Insets come off both sides: a panel 200 wide with insetX 12 leaves 176 for the text.
  const engine::Rect box{panel.x + look.insetX, panel.y + look.insetY, panel.w - 2 * look.insetX,
                         panel.h - 2 * look.insetY};
  hint->place("hintText", 2, 2,
              [texts, language, box, style = look.text, taps = look.textTakesTaps] {
                auto label = engine::make<engine::LocalizedTextClip>(texts, language, box, style);
                if (taps) label->mouseEnabled = true;
                return label;
              });
  return hint;
}

}  // namespace level_runtime
