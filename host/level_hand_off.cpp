#include "host/level_hand_off.h"

#include "engine/frame_order.h"
#include "engine/language.h"
#include "host/host_shell.h"
#include "host/numbered.h"
#include "host/panels/more_games_overlay.h"
#include "host/screens/level_page.h"

namespace host {

void LevelHandOff::loadComple(std::shared_ptr<contract::LevelRootContract> root) {
  HostShell& h = host_;
  if (!root || !h.MC1) return;
  h.MainRefMc = root;
  h.MC1->addChild(root);
  // The hand-shake waits until the root's and the controller's first frames
  // (and the frame changes they asked for) have run. The level's texts, its
  // start popup's among them, then show the language it hands over.
  engine::afterFrameChanges([&h, weak = std::weak_ptr<contract::LevelRootContract>(root)] {
    auto held = weak.lock();
    if (held && held == h.MainRefMc) held->getAccess(&h, h.obj, h.languge.label());
  });
  h.watchLevelProgress();
}

void LevelHandOff::responseFun() {
  std::string n = std::to_string(host_.ssst);
  host_.analyticsEvent("Quarrowin-Levelloading", "Level" + n, "LevelNum" + n, host_.ssst);
}

void LevelHandOff::MainMenu() {
  HostShell& h = host_;
  h.stopAllSounds();
  if (h.levelLoaded()) {
    if (auto* controller = h.levelController()) h.storeData1(controller->sharedobj.data);
    while (!h.MC1->children().empty()) h.MC1->removeChild(h.MC1->children().back().get());
    h.MainRefMc.reset();
  }
  h.showScreen(h.currentLevel);
}

void LevelHandOff::main_langfun() {
  host_.stopAllSounds();
  if (auto* controller = host_.levelController()) controller->visible = false;
  if (levelPage_) levelPage_->showLanguagePanel(true);
}

void LevelHandOff::Titlecontinuefun15() {
  HostShell& h = host_;
  if (levelPage_) levelPage_->showLanguagePanel(false);
  if (auto* controller = h.levelController()) controller->visible = true;
  if (h.levelLoaded() && h.MainRefMc) h.MainRefMc->getAccess(&h, h.obj, h.languge.label());
  if (levelPage_) levelPage_->resetSocialPopup();
  // Everything on screen takes the language now, the level's clock, bars and
  // hints with the host's panels, not only what is shown afresh.
  engine::announceLanguageChange(h);
}

void LevelHandOff::shared_object(int levelNumber) {
  HostShell& h = host_;
  if (levelPage_) levelPage_->showSocialPopup();
  h.checkRFun();
  if (auto* controller = h.levelController()) attachMoreGamesOverlay(h, *controller);
  if (levelNumber >= 1 && levelNumber <= contract::kLevelCount) {
    h.sharedobj.data->set(numbered("Game", levelNumber), true);
    h.sharedobj3->set("completed", h.sharedobj.data);
    h.storeData1();
  }
  std::string n = std::to_string(levelNumber);
  h.analyticsEvent("Quarrowin-LevelComplete", "Level" + n, "LevelNum" + n, levelNumber);
}

void LevelHandOff::detachLevelPage(LevelPage* page) {
  if (levelPage_ == page) levelPage_ = nullptr;
}

}  // namespace host
