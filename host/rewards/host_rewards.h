#pragma once

#include "host/rewards/daily_gift.h"
#include "host/rewards/share_rewards.h"

namespace host {

class HostShell;

namespace rewards {

// The daily gift and the share and video rewards, plugged into the host's coins
// panel: its hooks, its gift clips and the opening animation on the gift clip's
// frame 3. Made after the coins panel and gone before it.
class HostRewards {
 public:
  explicit HostRewards(HostShell& host);
  ~HostRewards();
  HostRewards(const HostRewards&) = delete;
  HostRewards& operator=(const HostRewards&) = delete;

  DailyGift& gift() { return gift_; }
  ShareRewards& share() { return share_; }

 private:
  HostShell& host_;
  DailyGift gift_;
  ShareRewards share_;
};

// The host's fields, save, clocks, services and coins checks for the rewards.
RewardsHost rewardsHostOf(HostShell& host);

}  // namespace rewards

}  // namespace host
