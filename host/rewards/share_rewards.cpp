/*
 * Pays coins for a finished share and for watched videos. A share goes through the social service
 * and returns by callback, while a video is credited directly; both end in the host's balance
 * check.
 */
#include "host/rewards/share_rewards.h"

namespace host::rewards {

ShareRewards::ShareRewards(RewardsHost host)
    : host_(std::move(host)), self_(std::make_shared<ShareRewards*>(this)) {}

void ShareRewards::postFun() {
  if (!host_.isFacebookAvaiable) return;
  const platform::Services& services = host_.services();
  if (!services.social.offered()) return;
  platform::Social& social = *services.social;
  if (!social.isLoggedIn()) {
    // Whatever the login's answer, the player presses the button again.
    social.login(kLoginPermission, [](platform::LoginResult) {});
    return;
  }
  platform::ShareRequest request{kShareTitle, kShareText, host_.storePage, host_.shareImage};
  // self_ is the only lasting owner of the token, so it expires with this object and a late answer
  // finds nothing.
  std::weak_ptr<ShareRewards*> token = self_;
  social.share(request, [token](platform::ShareResult result) {
    if (result != platform::ShareResult::Finished) return;
    if (auto rewards = token.lock()) (*rewards)->FBShareSuccess();
  });
}

void ShareRewards::FBShareSuccess() {
  // Paid once: a second finished dialog (two presses before the first answer)
  // pays nothing.
  if (!host_.isFacebookAvaiable) return;
  // The flag falls before the checks run, so they already see the share as used.
  host_.isFacebookAvaiable = false;
  host_.saveRecord().set("isFacebookAvaiable", host_.isFacebookAvaiable);
  host_.storeData1();
  host_.checkALLOffers();
  addCoins(host_.totalCoins, FB_SHARE_COINS);
  host_.checkYouHaveEnoughCoins();
}

// No flag limits this: every call pays, so two calls add 20.
void ShareRewards::WatchVideoSuccess() {
  addCoins(host_.totalCoins, WATCH_VIDEO_COINS);
  host_.checkYouHaveEnoughCoins();
}

}  // namespace host::rewards
