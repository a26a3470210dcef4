#pragma once

#include <functional>
#include <string>

#include "engine/canvas.h"
#include "engine/display_object.h"
#include "engine/localized_text_clip.h"
#include "level_runtime/art_kit.h"
#include "level_runtime/slot_clip.h"

namespace level_runtime {

// How a level's hint icons look: the closed icon's area, the open hint's
// panel and drawing, and the text that the panel shows.
struct HintLook {
  engine::Rect icon;
  engine::Rect panel;
  HintClip::HintArt openArt;
  int price = 5;
  engine::TextStyle text;
  // The text's box inside the panel.
  double insetX = 12;
  double insetY = 8;
  // A tap on the open text closes it like a tap on the icon.
  bool textTakesTaps = true;
};

// A hint icon whose open frame shows `texts` in the language.
std::shared_ptr<HintClip> hintIcon(const HintLook& look, const engine::Translations& texts,
                                   const std::string& language);

}  // namespace level_runtime
