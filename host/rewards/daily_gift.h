#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/timers.h"
#include "host/rewards/rewards_host.h"

namespace host::rewards {

// The amount a roll wins and the picture of coinNo that shows it.
struct GiftPrize {
  int coins;
  int picture;
};

// The daily gift of the coins panel: the roll, the opening animation's two
// calls, the credit and the 86401 s countdown on the wall clock.
//
// The coins panel owns the clips and hands them over each time it is built;
// its dispatch calls pressed(), its opening and closing call panelOpened() and
// panelClosed(), and its checkALLOffers calls showOffer().
class DailyGift {
 public:
  static constexpr int GtotalReduce = 86401;
  static constexpr int kTickMs = 1000;
  static constexpr int kCoinShownFrame = 72;
  static constexpr int kAnimationFrames = 153;
  static constexpr const char* kEventCategory = "Quarrowin-dailygiftOpen";
  static constexpr int kEventValue = 75;

  // The coins panel's gift clips: mcGiftBox (1 ready, 2 waiting, 3 opening),
  // GiftTimer (Ttxt1, Ttxt2, Ttxt3) and mcGiftNotFound.
  struct View {
    std::weak_ptr<engine::Clip> giftBox;
    std::weak_ptr<engine::DisplayObject> timer;
    std::weak_ptr<engine::DisplayObject> notFound;
  };

  explicit DailyGift(RewardsHost host);
  ~DailyGift();
  DailyGift(const DailyGift&) = delete;
  DailyGift& operator=(const DailyGift&) = delete;

  void attach(View view);

  // ---- Calls from the coins panel --------------------------------------------
  // A press on the gift clip: nothing while it opens; ready: doGiftBoxAction;
  // waiting: the gift-not-ready notice.
  void pressed();
  // Panel shown: the countdown hidden, then started while the gift waits.
  void panelOpened();
  // Panel hidden: the ticking stops.
  void panelClosed();
  // The gift's part of checkALLOffers.
  void showOffer();

  // ---- The gift's own steps ----------------------------------------------------
  void doGiftBoxAction();
  void openGift();
  void boxcoiFin();  // the opening animation's frame 72
  void FinboxFun();  // its frame 153
  void getCoinFromGiftBox(int amount);
  void Gifttimer();
  void tick();
  void stopTicking();

  // ---- Inspection ----------------------------------------------------------------
  bool ticking() const;
  const GiftPrize& prize() const { return prize_; }
  // The calls the opening animation makes, bound to this gift.
  struct AnimationCalls {
    std::function<void()> coinShown;
    std::function<void()> finished;
  };
  AnimationCalls animationCalls();

  // r = ceiling(100 x random), 1..100; a random number of 0 (or anything
  // outside [0, 1)) is held to the nearest end.
  static int roll(double random);
  static GiftPrize prizeFor(int r);
  // Ttxt1, Ttxt2, Ttxt3 for the remaining seconds.
  static std::array<std::string, 3> countdownTexts(int remaining);

 private:
  void saveGiftState();
  void makeReady();
  void startTicking();
  void showCountdown(bool shown);
  bool panelShown() const;
  int remaining() const;

  RewardsHost host_;
  View view_;
  GiftPrize prize_{50, 1};
  engine::TimerId interval_ = 0;
  // Lets calls that arrive after this gift is gone do nothing.
  std::shared_ptr<DailyGift*> self_;
};

}  // namespace host::rewards
