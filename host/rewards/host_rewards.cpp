/*
 * Connects the gift and share rewards to the host and its coins panel. Presses and panel changes
 * come in through the panel's hooks, and results go back through the RewardsHost that each reward
 * receives.
 */
#include "host/rewards/host_rewards.h"

#include "host/host_shell.h"
#include "host/panels/coins_panel.h"
#include "host/rewards/gift_art.h"

namespace host::rewards {

RewardsHost rewardsHostOf(HostShell& host) {
  // The flags, times and balance are references, so both rewards change the host's own values and
  // the host must outlive them. The three strings at the end are copies and do not follow later
  // changes.
  return RewardsHost{
      .isGiftBoxAvaiable = host.isGiftBoxAvaiable,
      .GofferTimeFinish = host.GofferTimeFinish,
      .GsaveTime = host.GsaveTime,
      .GtaotalRtime = host.GtaotalRtime,
      .isFacebookAvaiable = host.isFacebookAvaiable,
      .totalCoins = host.totalCoins,
      .saveRecord = [&host]() -> amf3::Object& { return *host.sharedobj3; },
      .storeData1 = [&host] { host.storeData1(); },
      .wallClockMs = [&host] { return host.environment().wallClockMs(); },
      .random = [&host] { return host.environment().random(); },
      .services = [&host]() -> const platform::Services& { return host.services(); },
      .checkALLOffers = [&host] { host.checkALLOffers(); },
      .checkYouHaveEnoughCoins = [&host] { host.checkYouHaveEnoughCoins(); },
      .giftProductWord = host.setting("gift_product_word", "Quarrowin"),
      .storePage = host._urlStr,
      .shareImage = host._image_url,
  };
}

HostRewards::HostRewards(HostShell& host)
    : host_(host), gift_(rewardsHostOf(host)), share_(rewardsHostOf(host)) {
  CoinsPanel& panel = host.coinsPanel();
  gift_.attach({panel.mcGiftBox(), panel.GiftTimer(), panel.mcGiftNotFound()});
  // The opening covers the gift clip's card, caption included.
  engine::Rect size = panel.mcGiftBox()->artRect();
  // The calls hold only a weak token, so this factory may stay on the clip after the gift has
  // gone.
  panel.mcGiftBox()->place("mcGiftBox", 3, 3, [size, calls = gift_.animationCalls()] {
    return makeGiftOpening(size, calls);
  });

  CoinsPanelHooks& hooks = panel.hooks();
  hooks.giftPressed = [this] { gift_.pressed(); };
  hooks.panelOpened = [this] { gift_.panelOpened(); };
  hooks.panelClosed = [this] { gift_.panelClosed(); };
  hooks.giftOffer = [this] { gift_.showOffer(); };
  hooks.postFun = [this] { share_.postFun(); };
}

// The hooks capture this object by plain pointer, so they are emptied before gift_ and share_ are
// destroyed.
HostRewards::~HostRewards() { host_.coinsPanel().hooks() = {}; }

}  // namespace host::rewards
