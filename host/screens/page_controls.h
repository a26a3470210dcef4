#pragma once

#include "engine/display_object.h"

namespace host {

class HostShell;

// The controls common to the level select and the set pages: the coin text
// `coinTxt`, the earn-coins button `earnbtn`, the mute button `btnMute`, the
// how-to-play button `playbtn` with its panel `playpanel` and skip button
// `skipbtn`. Built last, so the how-to panel lies over the page.
void buildPageControls(HostShell& host, engine::DisplayObject& page);

}  // namespace host
