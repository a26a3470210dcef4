#pragma once

#include "level_runtime/level_contract.h"

namespace host {

class HostShell;

// The hint, skip and walkthrough panels that sell help for coins. For now
// only the paths without a panel: a ticked don't-ask-again with enough coins
// pays at once, the free walkthroughs open at once; everything else answers
// the level as if the player had closed the panel.
class CostPanels {
 public:
  explicit CostPanels(HostShell& host) : host_(host) {}

  void deductHintPuzzleCoins(int a, int b, contract::ResultCallback callback);
  void deductSkipPuzzleCoins(int a, int b, contract::ResultCallback callback);
  void walkthroughFun(int levelNumber);
  // After a language change inside a level, the panels show the new language
  // the next time they open.
  void reframeForLanguage();

  int walkthorughNum = 0;

 private:
  void gotoWalkthroughPage();

  HostShell& host_;
  contract::ResultCallback hintCallback_;
  contract::ResultCallback skipCallback_;
};

}  // namespace host
