#pragma once

#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The level select's new-game panel `newGame_panel`: the picture holder `Mc` that takes
// the announced game's banner, the play button `play_Game` (framed by language) and the
// close button `closebtn`. Made hidden; NewGamePromotion decides when it shows.
std::shared_ptr<engine::Clip> makeNewGamePanel(HostShell& host);

}  // namespace host
