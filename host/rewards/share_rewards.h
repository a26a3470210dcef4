#pragma once

#include <memory>

#include "host/rewards/rewards_host.h"

namespace host::rewards {

// The one-time social share (25 coins) and the rewarded videos (10 coins each)
// of the coins panel.
class ShareRewards {
 public:
  static constexpr int FB_SHARE_COINS = 25;
  static constexpr int WATCH_VIDEO_COINS = 10;
  static constexpr const char* kLoginPermission = "public_profile";
  static constexpr const char* kShareTitle = "Quarrowin";
  static constexpr const char* kShareText = "I Like this Game";

  explicit ShareRewards(RewardsHost host);
  ShareRewards(const ShareRewards&) = delete;
  ShareRewards& operator=(const ShareRewards&) = delete;

  // A press on btnFBShare: logged out, the login only; logged in, the share
  // dialog, whose finished answer pays.
  void postFun();
  void FBShareSuccess();
  // One reward notice of the advertising service, panel open or not.
  void WatchVideoSuccess();

 private:
  RewardsHost host_;
  // Lets answers that arrive after this object is gone do nothing.
  std::shared_ptr<ShareRewards*> self_;
};

}  // namespace host::rewards
