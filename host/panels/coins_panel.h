#pragma once

#include <functional>
#include <memory>

#include "engine/clip.h"
#include "engine/shapes.h"

namespace host {

class HostShell;

// The gift's and the share's parts of the coins panel. Each empty hook keeps
// the panel's own plain behaviour (written next to it), so the panel works
// before the gift and the rewards plug in.
struct CoinsPanelHooks {
  // A press on mcGiftBox. Plain: nothing while it shows frame 3; the gift not
  // available: mcGiftNotFound shows.
  std::function<void()> giftPressed;
  // showCoinsPanel(true), after the panel shows. Plain: the countdown hidden;
  // the gift not available: countdown shown, gift clip frame 2.
  std::function<void()> panelOpened;
  // showCoinsPanel(false): the countdown's ticking stops. Plain: nothing.
  std::function<void()> panelClosed;
  // The gift's part of checkALLOffers. Plain: available: frame 1, children
  // take input, countdown hidden; else frame 2, children take none.
  std::function<void()> giftOffer;
  // A press on btnFBShare while the share is open (postFun). Plain: nothing.
  std::function<void()> postFun;
};

// The coins panel mcEarnCoins: the balance, the daily gift, the one-time share
// and the rewarded video. It is one child of the host, above every screen, and
// hidden until earnCoins opens it. The reason it was opened (selectedState)
// lives in the host and outlives the panel, so a gain that arrives after the
// panel was closed still hands the player back to a pending cost panel.
class CoinsPanel {
 public:
  explicit CoinsPanel(HostShell& host);
  ~CoinsPanel();
  CoinsPanel(const CoinsPanel&) = delete;
  CoinsPanel& operator=(const CoinsPanel&) = delete;

  void earnCoins(int state);
  void showCoinsPanel(bool shown);
  void checkALLOffers();
  void updateCoins();
  void checkYouHaveEnoughCoins();
  // The video tile: a rewarded video is loaded and shown once loaded; its
  // failures are silent.
  void displayIncentivizedAd();

  bool shown() const;
  CoinsPanelHooks& hooks() { return hooks_; }
  // The gift's own clips take the places (and names) of the panel's plain
  // ones; a null one keeps the plain clip. The places, in stage coordinates:
  static constexpr engine::Rect kGiftBoxFrame{44, 266, 190, 190};
  static constexpr engine::Rect kGiftTimerFrame{44, 460, 190, 64};
  static constexpr engine::Rect kGiftNotFoundFrame{64, 310, 352, 220};
  void useGiftClips(std::shared_ptr<engine::Clip> giftBox,
                    std::shared_ptr<engine::DisplayObject> timer,
                    std::shared_ptr<engine::Clip> notFound);

  // The panel and its parts (the gift and the rewards take them).
  const std::shared_ptr<engine::Clip>& mcEarnCoins() const { return panel_; }
  const std::shared_ptr<engine::Clip>& mcGiftBox() const { return giftBox_; }
  const std::shared_ptr<engine::DisplayObject>& GiftTimer() const { return giftTimer_; }
  const std::shared_ptr<engine::Clip>& mcGiftNotFound() const { return giftNotFound_; }
  const std::shared_ptr<engine::Clip>& mcFBShare() const { return share_; }
  const std::shared_ptr<engine::Clip>& btnFBShare() const { return shareButton_; }
  const std::shared_ptr<engine::Clip>& mcWatchVideo() const { return video_; }
  const std::shared_ptr<engine::TextField>& txtCoins() const { return txtCoins_; }

 private:
  void build();
  void earnCoinsActivity(engine::Event& event);
  void giftPressedPlain();
  void panelOpenedPlain();
  void giftOfferPlain();

  HostShell& host_;
  CoinsPanelHooks hooks_;
  std::shared_ptr<engine::Clip> panel_;
  std::shared_ptr<engine::TextField> txtCoins_;
  std::shared_ptr<engine::Clip> close_;
  std::shared_ptr<engine::Clip> giftBox_;
  std::shared_ptr<engine::DisplayObject> giftTimer_;
  std::shared_ptr<engine::Clip> giftNotFound_;
  std::shared_ptr<engine::Clip> share_;
  std::shared_ptr<engine::Clip> shareButton_;
  std::shared_ptr<engine::Clip> video_;
};

}  // namespace host
