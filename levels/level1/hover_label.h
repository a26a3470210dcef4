#pragma once

namespace level_runtime {
class LevelController;
}

namespace level1 {

// The inventory's hover label `text_mc`: shown on frame `langvar` while the
// pointer rests on a filled slot, its child `e` on the frame of the slot's
// picture, each frame the item's name as a language-framed text. It rides on
// the game screen's hover text field, which shows and hides it, and is made
// again when the display language changes.
void installHoverLabel(level_runtime::LevelController& gm);

}  // namespace level1
