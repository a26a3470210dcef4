#pragma once

#include <memory>

#include "level_runtime/level_contract.h"

namespace host {

class HostShell;
class LevelPage;

// The host's side of a loaded level: the hand-shake once its module has
// arrived and again after an in-level language change, the loading report,
// the return to the menu, the in-level language panel and the completion with
// its more-games overlay. The level itself is held in the host's MC1 and
// MainRefMc; the level page attaches itself while it shows. The host's
// loadComple, responseFun, MainMenu, main_langfun, Titlecontinuefun15 and
// shared_object are these operations.
class LevelHandOff {
 public:
  explicit LevelHandOff(HostShell& host) : host_(host) {}

  // A module has arrived: it goes into MC1 and gets the hand-shake.
  void loadComple(std::shared_ptr<contract::LevelRootContract> root);
  // The level-loading event for ssst (every hand-shake).
  void responseFun();
  // The level's record saved, the level unloaded, the set page shown.
  void MainMenu();
  // Sounds stop, the level hides under the language panel.
  void main_langfun();
  // The language panel's continue: the level shows again and takes the
  // chosen language through a new hand-shake.
  void Titlecontinuefun15();
  // A finished level: social popup, rating prompt, more-games overlay, the
  // completion saved and reported.
  void shared_object(int levelNumber);

  void attachLevelPage(LevelPage* page) { levelPage_ = page; }
  void detachLevelPage(LevelPage* page);
  LevelPage* levelPage() const { return levelPage_; }

 private:
  HostShell& host_;
  // The level page while it shows (it carries the language panel and the
  // social popup).
  LevelPage* levelPage_ = nullptr;
};

}  // namespace host
