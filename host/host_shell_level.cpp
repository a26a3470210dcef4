#include "engine/frame_order.h"
#include "engine/language.h"
#include "host/host_shell.h"
#include "host/numbered.h"
#include "host/panels/coins_panel.h"
#include "host/panels/cost_panels.h"
#include "host/panels/more_games_overlay.h"
#include "host/screens/level_page.h"

namespace host {

void HostShell::loadComple(std::shared_ptr<contract::LevelRootContract> root) {
  if (!root || !MC1) return;
  MainRefMc = root;
  MC1->addChild(root);
  // The hand-shake waits until the root's and the controller's first frames
  // (and the frame changes they asked for) have run. The level's texts, its
  // start popup's among them, then show the language it hands over.
  engine::afterFrameChanges([this, weak = std::weak_ptr<contract::LevelRootContract>(root)] {
    auto held = weak.lock();
    if (held && held == MainRefMc) held->getAccess(this, obj, languge.label());
  });
  watchLevelProgress();
}

void HostShell::MainMenu() {
  stopAllSounds();
  if (levelLoaded()) {
    if (auto* controller = levelController()) storeData1(controller->sharedobj.data);
    while (!MC1->children().empty()) MC1->removeChild(MC1->children().back().get());
    MainRefMc.reset();
  }
  showScreen(currentLevel);
}

void HostShell::main_langfun() {
  stopAllSounds();
  if (auto* controller = levelController()) controller->visible = false;
  if (levelPage_) levelPage_->showLanguagePanel(true);
}

void HostShell::Titlecontinuefun15() {
  if (levelPage_) levelPage_->showLanguagePanel(false);
  if (auto* controller = levelController()) controller->visible = true;
  if (levelLoaded() && MainRefMc) MainRefMc->getAccess(this, obj, languge.label());
  if (levelPage_) levelPage_->resetSocialPopup();
  // Everything on screen takes the language now, the level's clock, bars and
  // hints with the host's panels, not only what is shown afresh.
  engine::announceLanguageChange(*this);
}

void HostShell::shared_object(int levelNumber) {
  if (levelPage_) levelPage_->showSocialPopup();
  checkRFun();
  if (auto* controller = levelController()) attachMoreGamesOverlay(*this, *controller);
  if (levelNumber >= 1 && levelNumber <= contract::kLevelCount) {
    sharedobj.data->set(numbered("Game", levelNumber), true);
    sharedobj3->set("completed", sharedobj.data);
    storeData1();
  }
  std::string n = std::to_string(levelNumber);
  analyticsEvent("Quarrowin-LevelComplete", "Level" + n, "LevelNum" + n, levelNumber);
}

void HostShell::walkthroughFun(int levelNumber) { costPanels_->walkthroughFun(levelNumber); }

void HostShell::deductHintPuzzleCoins(int a, int b, contract::ResultCallback callback) {
  costPanels_->deductHintPuzzleCoins(a, b, std::move(callback));
}

void HostShell::deductSkipPuzzleCoins(int a, int b, contract::ResultCallback callback) {
  costPanels_->deductSkipPuzzleCoins(a, b, std::move(callback));
}

}  // namespace host
