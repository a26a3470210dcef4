/*
 * Passes the shell's new-game calls on to promotion_, which must be set before any of them runs.
 */
#include "host/host_shell.h"
#include "host/promotion_wiring/new_game_promotion.h"

namespace host {

void HostShell::load_newgamefun() { promotion_->load_newgamefun(); }

void HostShell::newGamePanelRule() { promotion_->newGamePanelRule(); }

void HostShell::moreGamesLinkClicked(int number, bool fromLevelSelect) {
  promotion_->moreGamesLinkClicked(number, fromLevelSelect);
}

}  // namespace host
