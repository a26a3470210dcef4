#include "host/panels/cost_panels.h"
#include "host/numbered.h"

#include "host/host_shell.h"

namespace host {

namespace {

// Takes the price and answers the level inside the request.
void payAndAnswer(HostShell& host, int price, const contract::ResultCallback& callback) {
  host.totalCoins -= price;
  host.sharedobj3->set("tcoin", host.totalCoins);
  host.storeData1();
  if (auto* controller = host.levelController())
    if (auto* text = controller->txtCoins()) text->setText(std::to_string(host.totalCoins));
  if (callback) callback(true);
}

}  // namespace

void CostPanels::deductHintPuzzleCoins(int, int, contract::ResultCallback callback) {
  hintCallback_ = std::move(callback);
  if (host_.dontshow_hintvar && host_.totalCoins >= HostShell::REQUIRED_HINT_PUZZLE_COINS)
    payAndAnswer(host_, HostShell::REQUIRED_HINT_PUZZLE_COINS, hintCallback_);
  else if (hintCallback_)
    hintCallback_(false);
}

void CostPanels::deductSkipPuzzleCoins(int, int, contract::ResultCallback callback) {
  skipCallback_ = std::move(callback);
  if (host_.dontshow_skipvar && host_.totalCoins >= HostShell::REQUIRED_SKIP_PUZZLE_COINS)
    payAndAnswer(host_, HostShell::REQUIRED_SKIP_PUZZLE_COINS, skipCallback_);
  else if (skipCallback_)
    skipCallback_(false);
}

void CostPanels::walkthroughFun(int levelNumber) {
  if (levelNumber < 1 || levelNumber > contract::kLevelCount) return;
  walkthorughNum = levelNumber;
  if (levelNumber <= 5 ||
      host_.isWalkthroughEnabled_level_id[static_cast<std::size_t>(levelNumber)])
    gotoWalkthroughPage();
}

void CostPanels::gotoWalkthroughPage() {
  std::string key = numbered("isWalkthroughEnabled_level_id_", walkthorughNum);
  host_.isWalkthroughEnabled_level_id[static_cast<std::size_t>(walkthorughNum)] = true;
  host_.sharedobj3->set(key, true);
  host_.storeData1();
  host_.openAddress(host_.setting("walkthrough_base") + std::to_string(walkthorughNum));
}

void CostPanels::reframeForLanguage() {}

}  // namespace host
