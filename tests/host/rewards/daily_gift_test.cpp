/*
 * Checks the daily gift in two layers: tables for the static functions that turn a random number
 * into a prize and seconds into three texts, then tests that take a whole gift through the
 * fixture. There a press draws the next entry of randoms_, the opening animation runs, the coins
 * are credited and a day's wait starts from GsaveTime_. wait() runs the animation and the ticks
 * but leaves the wall clock alone, while moveClock() shifts wallMs_, which is compared with
 * GsaveTime_ when the panel opens. A test therefore opens the panel after moving the clock.
 */
#include <gtest/gtest.h>

#include "tests/host/rewards/reward_fixture.h"

namespace host::rewards::test {

namespace {

using Texts = std::array<std::string, 3>;
// In seconds, as moveClock() takes them; wallMs_ and GsaveTime_ are in milliseconds.
constexpr double kDay = 86400;

TEST(GiftRoll, EdgesOfTheRoll) {
  struct Case {
    int r;
    int coins;
    int picture;
  };
  // Both sides of each boundary: a roll up to 80 wins 50 coins, 81 to 95 wins 75, and 96 to 100
  // wins 100.
  for (Case c :
       {Case{1, 50, 1}, {80, 50, 1}, {81, 75, 2}, {95, 75, 2}, {96, 100, 3}, {100, 100, 3}}) {
    GiftPrize prize = DailyGift::prizeFor(c.r);
    EXPECT_EQ(prize.coins, c.coins) << "r = " << c.r;
    EXPECT_EQ(prize.picture, c.picture) << "r = " << c.r;
  }
}

TEST(GiftRoll, RandomNumberToRoll) {
  struct Case {
    double random;
    int r;
  };
  // 0 would give ceiling(0) = 0, a roll that wins nothing: it counts as 1.
  for (Case c : {Case{0.0, 1},
                 {0.001, 1},
                 {0.01, 1},
                 {0.795, 80},
                 {0.805, 81},
                 {0.949, 95},
                 {0.951, 96},
                 {0.99999, 100},
                 {-0.5, 1},
                 {1.0, 100},
                 {7.0, 100}})
    EXPECT_EQ(DailyGift::roll(c.random), c.r) << "random = " << c.random;
  // NaN fails all ordered comparisons, so a simple clamp can let it through, and converting it to
  // int is undefined. It has to end as the lowest roll.
  EXPECT_EQ(DailyGift::roll(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(GiftCountdownText, HoursMinutesSeconds) {
  struct Case {
    int remaining;
    Texts shown;
  };
  // Hours and minutes carry a colon only when they are not zero, and seconds carry none: 65 s
  // gives a bare 00, then 01 with a colon, then 05. Hours do not wrap at a day, so 86400 shows 24.
  for (const Case& c : {Case{86400, {"24 :", "00", "00"}},
                        {86401, {"24 :", "00", "01"}},
                        {65, {"00", "01 :", "05"}},
                        {59, {"00", "00", "59"}},
                        {3600, {"01 :", "00", "00"}},
                        {3661, {"01 :", "01 :", "01"}},
                        {36000 + 600 + 10, {"10 :", "10 :", "10"}},
                        {1, {"00", "00", "01"}},
                        {0, {"00", "00", "00"}}})
    EXPECT_EQ(DailyGift::countdownTexts(c.remaining), c.shown) << c.remaining;
}

using DailyGiftTest = RewardFixture;

TEST_F(DailyGiftTest, EachAmountIsCreditedWithItsPictureAndEvent) {
  struct Case {
    double random;
    int coins;
    int picture;
  };
  int balance = 0;
  for (Case c : {Case{0.0, 50, 1}, {0.80, 50, 1}, {0.805, 75, 2}, {0.95, 75, 2}, {0.951, 100, 3}}) {
    SCOPED_TRACE(c.random);
    openPanel();
    // Frame 1 is the ready box, 3 the opening and 2 the wait. From the second row on, this also
    // proves that the clock move ending the previous row made the gift ready again.
    ASSERT_EQ(giftBox().currentFrame(), 1);
    randoms_.push_back(c.random);
    gift_->pressed();
    ASSERT_EQ(giftBox().currentFrame(), 3);
    auto* opening = giftBox().find<engine::Clip>("mcGiftBox");
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->find<engine::Clip>("coinNo"), nullptr);
    // Frame 72 lies 71 steps after frame 1. At 24 frames a second that is 2958.33 ms, which
    // integer division cuts to 2958, so the added millisecond is needed to reach it.
    wait(71 * 1000 / 24 + 1);  // frame 72: the coins appear
    auto* coinNo = opening->find<engine::Clip>("coinNo");
    ASSERT_NE(coinNo, nullptr);
    EXPECT_EQ(coinNo->currentFrame(), c.picture);
    EXPECT_EQ(totalCoins_, balance) << "nothing is paid before the last frame";
    wait(kAnimationMs);
    balance += c.coins;
    EXPECT_EQ(totalCoins_, balance);
    EXPECT_EQ(giftBox().currentFrame(), 2);
    EXPECT_FALSE(isGiftBoxAvaiable_);
    EXPECT_EQ(onDisk("tcoin").asInt(), balance);
    ASSERT_FALSE(analytics_->events.empty());
    const SentEvent& e = analytics_->events.back();
    EXPECT_EQ(e.category, "Quarrowin-dailygiftOpen");
    EXPECT_EQ(e.action, "Gift" + std::to_string(c.coins));
    EXPECT_EQ(e.label, "Gift-Lantern");
    EXPECT_EQ(e.value, 75);
    // The wait is over a day later.
    closePanel();
    moveClock(kDay + 1);
  }
  EXPECT_EQ(analytics_->events.size(), 5u);
}

TEST_F(DailyGiftTest, CreditStartsTheWaitAndTheCountdownTicksOnceASecond) {
  openPanel();
  openGiftWith(0.5);
  // True means that the countdown is running, whatever the name suggests; it goes back to false
  // once the gift is ready.
  EXPECT_TRUE(GofferTimeFinish_);
  EXPECT_EQ(GsaveTime_, wallMs_);
  EXPECT_EQ(onDisk("GsaveTime").asDouble(), wallMs_);
  EXPECT_EQ(onDisk("isGiftBoxAvaiable").asBool(true), false);
  EXPECT_EQ(onDisk("GofferTimeFinish").asBool(false), true);
  EXPECT_TRUE(countdownVisible());
  EXPECT_TRUE(gift_->ticking());
  EXPECT_EQ(offerChecks_, 1);
  EXPECT_EQ(coinChecks_, 1);
  EXPECT_FALSE(giftBox().mouseChildren);

  // The animation ended between two frames; the first tick comes a second
  // after the credit and shows a whole day.
  EXPECT_EQ(GtaotalRtime_, 86401);
  wait(1000);
  EXPECT_EQ(countdownShown(), (Texts{"24 :", "00", "00"}));
  EXPECT_EQ(inRecord("GtaotalRtime").asDouble(), 86400);
  int saves = saves_;
  wait(1000);
  EXPECT_EQ(countdownShown(), (Texts{"23 :", "59 :", "59"}));
  EXPECT_EQ(saves_, saves) << "a tick writes the record but not the file";
  EXPECT_EQ(inRecord("GtaotalRtime").asDouble(), 86399);
}

TEST_F(DailyGiftTest, OpeningThePanelAfterTheWait) {
  struct Case {
    double after;
    bool ready;
    Texts shown;  // when still waiting, right after the opening
  };
  // Opening the panel takes the seconds since the credit from 86401 and ticks once immediately.
  // After kDay that gives 1, then 0, so the gift is ready; after kDay - 1 it gives 2, then 1, and
  // the box still waits.
  for (const Case& c : {Case{kDay - 1, false, {"00", "00", "01"}},
                        {kDay, true, {}},
                        {kDay + 1, true, {}},
                        {30 * kDay, true, {}},
                        {kDay - 3600, false, {"01 :", "00", "00"}}}) {
    SCOPED_TRACE(c.after);
    // A waiting row leaves the gift locked, so each row first forces the ready state; otherwise
    // the press would only bring up the notice.
    isGiftBoxAvaiable_ = true;
    GofferTimeFinish_ = false;
    openPanel();
    openGiftWith(0.1);
    ASSERT_FALSE(isGiftBoxAvaiable_);
    closePanel();
    double credited = wallMs_;
    moveClock(c.after);
    openPanel();
    EXPECT_EQ(isGiftBoxAvaiable_, c.ready);
    EXPECT_EQ(giftBox().currentFrame(), c.ready ? 1 : 2);
    EXPECT_EQ(countdownVisible(), !c.ready);
    EXPECT_EQ(gift_->ticking(), !c.ready);
    if (c.ready) {
      EXPECT_FALSE(GofferTimeFinish_);
      EXPECT_EQ(onDisk("isGiftBoxAvaiable").asBool(false), true);
      EXPECT_EQ(onDisk("GofferTimeFinish").asBool(true), false);
    } else {
      EXPECT_EQ(countdownShown(), c.shown);
      EXPECT_EQ(GsaveTime_, credited);
    }
    closePanel();
  }
}

TEST_F(DailyGiftTest, TheCountdownReachingZeroMakesTheGiftReady) {
  openPanel();
  openGiftWith(0.5);
  closePanel();
  // 4 s remain when the panel opens and the immediate tick leaves 3, so three more ticks reach
  // zero while the panel is open.
  moveClock(kDay - 3);
  openPanel();
  EXPECT_EQ(countdownShown(), (Texts{"00", "00", "03"}));
  wait(2000);
  EXPECT_EQ(countdownShown(), (Texts{"00", "00", "01"}));
  EXPECT_FALSE(isGiftBoxAvaiable_);
  wait(1000);
  EXPECT_TRUE(isGiftBoxAvaiable_);
  EXPECT_FALSE(GofferTimeFinish_);
  EXPECT_EQ(giftBox().currentFrame(), 1);
  EXPECT_FALSE(countdownVisible());
  EXPECT_FALSE(gift_->ticking());
  EXPECT_EQ(onDisk("isGiftBoxAvaiable").asBool(false), true);
  // And it opens again.
  openGiftWith(0.99);
  EXPECT_EQ(totalCoins_, 50 + 100);
}

TEST_F(DailyGiftTest, RestartDuringTheCountdownKeepsTheWait) {
  openPanel();
  openGiftWith(0.5);
  wait(5000);
  closePanel();
  // Only these 1000 s count towards the wait. The ticks made during the 5 s before the close are
  // dropped, because the remainder is worked out again from GsaveTime_.
  moveClock(1000);
  restart();
  EXPECT_FALSE(isGiftBoxAvaiable_);
  EXPECT_EQ(totalCoins_, 50);
  openPanel();
  EXPECT_EQ(giftBox().currentFrame(), 2);
  // 86401 - 1000 s, and the tick at once.
  EXPECT_EQ(GtaotalRtime_, 86401 - 1000 - 1);
  EXPECT_EQ(countdownShown(), (Texts{"23 :", "43 :", "20"}));
  closePanel();
  moveClock(kDay - 1000);
  restart();
  openPanel();
  EXPECT_TRUE(isGiftBoxAvaiable_);
  EXPECT_EQ(giftBox().currentFrame(), 1);
}

TEST_F(DailyGiftTest, ClockSetBackRestartsTheWaitFromNow) {
  openPanel();
  openGiftWith(0.5);
  closePanel();
  // The start now lies ten days in the future. Counting from it would mean a wait of eleven days,
  // so opening the panel replaces it with the current time.
  moveClock(-10 * kDay);
  openPanel();
  EXPECT_FALSE(isGiftBoxAvaiable_);
  EXPECT_EQ(countdownShown(), (Texts{"24 :", "00", "00"}));
  EXPECT_EQ(GsaveTime_, wallMs_) << "the wait restarts from the clock's new time";
  EXPECT_EQ(onDisk("GsaveTime").asDouble(), wallMs_);
  closePanel();
  // Set back again, then a whole wait on the new time: the gift is ready, not
  // locked until the old start plus a day.
  moveClock(-kDay);
  // This visit sets the new start. Without it, the move below would end just one second past the
  // earlier start, and the gift would still be waiting.
  openPanel();
  closePanel();
  moveClock(kDay + 1);
  openPanel();
  EXPECT_TRUE(isGiftBoxAvaiable_);
}

TEST_F(DailyGiftTest, ClockSetForwardGivesOneGiftPerWait) {
  openPanel();
  openGiftWith(0.5);
  closePanel();
  moveClock(365 * kDay);
  openPanel();
  ASSERT_TRUE(isGiftBoxAvaiable_);
  openGiftWith(0.5);
  EXPECT_EQ(totalCoins_, 100);
  closePanel();
  // Many days were skipped, but only one gift was owed.
  openPanel();
  EXPECT_FALSE(isGiftBoxAvaiable_);
  EXPECT_EQ(giftBox().currentFrame(), 2);
  gift_->pressed();
  EXPECT_TRUE(notFound_->visible);
  EXPECT_EQ(totalCoins_, 100);
  // Back to the real time: the wait restarts there instead of never ending.
  moveClock(-365 * kDay);
  closePanel();
  openPanel();
  EXPECT_FALSE(isGiftBoxAvaiable_);
  closePanel();
  moveClock(kDay);
  openPanel();
  EXPECT_TRUE(isGiftBoxAvaiable_);
}

TEST_F(DailyGiftTest, ClosingThePanelDuringTheOpeningStillCredits) {
  openPanel();
  randoms_.push_back(0.9);
  gift_->pressed();
  wait(2000);
  closePanel();
  wait(kAnimationMs);
  EXPECT_EQ(totalCoins_, 75);
  EXPECT_FALSE(isGiftBoxAvaiable_);
  EXPECT_EQ(GsaveTime_, wallMs_) << "the wait starts at the credit";
  EXPECT_FALSE(gift_->ticking()) << "no ticking while the panel is closed";
  wait(10'000);
  EXPECT_EQ(GtaotalRtime_, 86401);
  moveClock(10);
  openPanel();
  EXPECT_TRUE(gift_->ticking());
  EXPECT_EQ(GtaotalRtime_, 86401 - 10 - 1);
  wait(3000);
  // One tick came with the opening and three during the wait, hence 4.
  EXPECT_EQ(GtaotalRtime_, 86401 - 10 - 4);
}

TEST_F(DailyGiftTest, PressesWhileOpeningAndWhileWaiting) {
  openPanel();
  randoms_.push_back(0.1);
  // This number must stay in the queue: a second roll would draw it and pay 100 instead of 50.
  randoms_.push_back(0.99);
  gift_->pressed();
  wait(1000);
  gift_->pressed();  // during the opening: nothing, no second roll
  EXPECT_EQ(randoms_.size(), 1u);
  wait(kAnimationMs);
  EXPECT_EQ(totalCoins_, 50);
  EXPECT_FALSE(notFound_->visible);
  gift_->pressed();
  EXPECT_TRUE(notFound_->visible);
  EXPECT_EQ(giftBox().currentFrame(), 2);
  auto* close = notFound_->find<engine::DisplayObject>("btnClose");
  ASSERT_NE(close, nullptr);
  engine::Point p = close->stageBounds().center();
  engine_.pointerDown(p);
  engine_.pointerUp(p);
  EXPECT_FALSE(notFound_->visible);
  EXPECT_EQ(totalCoins_, 50);
}

TEST_F(DailyGiftTest, ReopeningThePanelDuringTheOpeningKeepsTheRoll) {
  openPanel();
  randoms_.push_back(0.1);
  gift_->pressed();
  wait(4000);  // past frame 72: the 50 shows
  closePanel();
  randoms_.push_back(0.99);
  openPanel();
  EXPECT_EQ(giftBox().currentFrame(), 3);
  gift_->pressed();
  wait(kAnimationMs);
  EXPECT_EQ(totalCoins_, 50);
  EXPECT_EQ(analytics_->events.size(), 1u);
}

TEST_F(DailyGiftTest, AWaitingGiftWithoutCountdownStillBecomesReady) {
  // A damaged save: waiting, but no countdown running.
  isGiftBoxAvaiable_ = false;
  GofferTimeFinish_ = false;
  // Five seconds past the wait, in milliseconds. The start time alone must unlock the gift,
  // although GofferTimeFinish_ says that no countdown is running.
  GsaveTime_ = wallMs_ - 1000 * (kDay + 5);
  openPanel();
  EXPECT_TRUE(isGiftBoxAvaiable_);
  EXPECT_EQ(giftBox().currentFrame(), 1);
}

TEST_F(DailyGiftTest, ACorruptStartTimeStartsAFreshWait) {
  isGiftBoxAvaiable_ = false;
  // No finite remainder can be counted from an infinite start, so opening the panel replaces it
  // with the current time, just as it does for a start in the future.
  GsaveTime_ = std::numeric_limits<double>::infinity();
  openPanel();
  EXPECT_EQ(GsaveTime_, wallMs_);
  EXPECT_FALSE(isGiftBoxAvaiable_);
  EXPECT_TRUE(gift_->ticking());
}

TEST_F(DailyGiftTest, TheBalanceStopsAtItsLargestCount) {
  // The 50 coins would pass the largest int by 40, and signed overflow is undefined, so the sum
  // has to stop at the limit.
  totalCoins_ = std::numeric_limits<int>::max() - 10;
  openPanel();
  openGiftWith(0.5);
  EXPECT_EQ(totalCoins_, std::numeric_limits<int>::max());
}

TEST_F(DailyGiftTest, NoTimerOutlivesTheGift) {
  openPanel();
  openGiftWith(0.5);
  ASSERT_TRUE(gift_->ticking());
  std::size_t timers = engine_.timers().count();
  gift_.reset();
  EXPECT_EQ(engine_.timers().count(), timers - 1);
  // Long enough for three ticks: a timer left behind would call into the destroyed gift here.
  wait(3000);
}

}  // namespace

}  // namespace host::rewards::test
