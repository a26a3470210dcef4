#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "level_runtime/slot_clip.h"
#include "levels/level1/art_kit.h"
#include "levels/level1/level1_strings.h"
#include "levels/level1/world_objects.h"

namespace level1::world {

using engine::Rect;

Ptr hintIcon(int number, const char* textKey, const std::string& language) {
  const Rect icon{6, 6, 44, 44};
  const Rect panel{8, 56, 316, 132};
  auto hint = engine::make<level_runtime::HintClip>(
      icon,
      [icon, panel](engine::Canvas& c) {
        engine::art::roundedPanel(c, panel, engine::art::palette::paper, engine::art::palette::wood,
                                  14);
        // The icon stays visible, lit, above its open text.
        kit::glow(c, icon.center(), 26, kit::rgb(0xffe680, 0.8));
        kit::sphere(c, icon.center(), 15, kit::rgb(0xf2c14e));
      },
      0);
  // Level 1's hints are free: the badge invites a tap instead of naming a price.
  if (auto* badge = dynamic_cast<engine::Shape*>(hint->childByName("reduced")))
    badge->setPainter([icon](engine::Canvas& c) {
      engine::art::badge(c, {icon.right() - 7, icon.y + 7}, 11, "?", engine::art::palette::blue);
    });
  const engine::Translations& texts = text(textKey);
  engine::TextStyle style;
  style.size = 19;
  style.color = engine::art::palette::ink;
  style.align = engine::TextAlign::Center;
  style.verticalCenter = true;
  style.wrap = true;
  hint->place("hintText", 2, 2, [texts, language, panel, style] {
    auto label = engine::make<engine::LocalizedTextClip>(
        texts, language, Rect{panel.x + 14, panel.y + 8, panel.w - 28, panel.h - 16}, style);
    // A tap on the open text closes it like a tap on the icon.
    label->mouseEnabled = true;
    return label;
  });
  (void)number;
  return hint;
}

}  // namespace level1::world
