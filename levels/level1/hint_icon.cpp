#include "level_runtime/hint_icon.h"
#include "engine/ui_art.h"
#include "levels/level1/art_kit.h"
#include "levels/level1/level1_strings.h"
#include "levels/level1/world_objects.h"

namespace level1::world {

using engine::Rect;

namespace {

level_runtime::HintLook look() {
  level_runtime::HintLook l;
  l.icon = {6, 6, 44, 44};
  l.panel = {8, 56, 316, 132};
  l.openArt = [icon = l.icon, panel = l.panel](engine::Canvas& c) {
    engine::art::roundedPanel(c, panel, engine::art::palette::paper, engine::art::palette::wood,
                              14);
    // The icon stays visible, lit, above its open text.
    kit::glow(c, icon.center(), 26, kit::rgb(0xffe680, 0.8));
    kit::sphere(c, icon.center(), 15, kit::rgb(0xf2c14e));
  };
  // Level 1's hints are free: the badge invites a tap instead of naming a price.
  l.price = 0;
  // The scene is drawn a little smaller than its art: the badge is large
  // enough for its mark to stay legible.
  l.badge = [icon = l.icon](engine::Canvas& c) {
    engine::art::badge(c, {icon.right() - 8, icon.y + 8}, 14, "?", engine::art::palette::blue);
  };
  l.text = level_runtime::centredText(19, engine::art::palette::ink);
  l.insetX = 14;
  return l;
}

}  // namespace

Ptr hintIcon(const std::string& textKey, const std::string& language) {
  static const level_runtime::HintLook hint = look();
  return level_runtime::hintIcon(hint, text(textKey), language);
}

}  // namespace level1::world
