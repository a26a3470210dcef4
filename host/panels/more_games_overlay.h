#pragma once

#include "level_runtime/level_contract.h"

namespace host {

class HostShell;

// Lays the more-games overlay over a finished level at (45, 300), as the
// controller's topmost child. It goes when the controller shows its start
// screen again or leaves the display; a second call replaces the first.
void attachMoreGamesOverlay(HostShell& host, contract::LevelControllerContract& controller);

}  // namespace host
