/*
 * Builds the level's hint icon: look() fixes its geometry, its drawing when open and its text
 * style, and hintIcon() joins that one shared look to the text of a key and a language.
 */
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
  // The rectangles are copied into the closure because `l` is local to look(), while the drawing
  // runs later.
  l.openArt = [icon = l.icon, panel = l.panel](engine::Canvas& c) {
    engine::art::roundedPanel(c, panel, engine::art::palette::paper, engine::art::palette::wood,
                              14);
    // The icon stays visible, lit, above its open text.
    kit::glow(c, icon.center(), 26, kit::rgb(0xffe680, 0.8));
    kit::sphere(c, icon.center(), 15, kit::rgb(0xf2c14e));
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
