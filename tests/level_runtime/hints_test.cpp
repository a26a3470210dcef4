/*
 * Checks how a hint icon opens, closes and is paid for. A tap either opens the hint at once,
 * taking the price of 5 in the level, or asks the host, whose answer arrives through held. Payment
 * is remembered as roll1 in the save record, and that flag decides on later taps and scene entries
 * whether a price is shown or charged.
 */
#include "tests/level_runtime/runtime_fixture.h"

namespace runtime_test {
namespace {

level_runtime::LevelDefinition paid() {
  auto d = test_level::definition();
  d.paidHints = true;
  d.state.rollCount = 16;
  return d;
}

// tick is the host's dontshow_hintvar. The level pays by itself only if it is set and the balance
// covers the price of 5: with 5 coins the hint opens and 0 remain, with 4 the host is asked, and
// without the tick even 30 coins lead to the host.
struct PayCase {
  const char* what;
  bool tick;
  int coins;
  bool asksHost;
  int coinsAfterPress;
  bool openAfterPress;
};

class HintPaymentTest : public RuntimeTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(HintPaymentTest, PressTakesThePathOfTheTickAndBalance) {
  const PayCase c = GetParam();
  host.dontshow_hintvar = c.tick;
  host.totalCoins = c.coins;
  load(paid());
  newGame();
  // Starting a game may store as well, so the press is measured against this count.
  int stores = host.count("storeData1");
  auto* icon = sceneClip("hint1");
  ASSERT_NE(icon, nullptr);
  tap("hint1");
  EXPECT_EQ(gm->data().hintnum, 1);
  EXPECT_EQ(host.count("deductHintPuzzleCoins"), c.asksHost ? 1 : 0);
  EXPECT_EQ(host.totalCoins, c.coinsAfterPress);
  EXPECT_EQ(icon->currentFrame(), c.openAfterPress ? 2 : 1);
  EXPECT_EQ(gm->flag("roll1"), c.openAfterPress);
  EXPECT_EQ(host.count("storeData1"), stores);  // the level never saves
  if (!c.asksHost) {
    EXPECT_EQ(gm->txtCoins()->text(), std::to_string(c.coinsAfterPress));
    EXPECT_TRUE(record().value("roll1").asBool());
    return;
  }
  // The host takes the price and answers.
  host.totalCoins -= 5;
  host.held(true);
  EXPECT_EQ(icon->currentFrame(), 2);
  EXPECT_FALSE(icon->childByName("reduced")->visible);
  EXPECT_TRUE(record().value("roll1").asBool());
  EXPECT_EQ(gm->txtCoins()->text(), std::to_string(host.totalCoins));
  // Paid: closes and opens without charge.
  tap("hint1");
  EXPECT_EQ(icon->currentFrame(), 1);
  tap("hint1");
  EXPECT_EQ(icon->currentFrame(), 2);
  EXPECT_EQ(host.count("deductHintPuzzleCoins"), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, HintPaymentTest,
                         ::testing::Values(PayCase{"tick_off_30", false, 30, true, 30, false},
                                           PayCase{"tick_on_5", true, 5, false, 0, true},
                                           PayCase{"tick_on_4", true, 4, true, 4, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RuntimeTest, ClosedHintPanelLeavesTheHintUnpaid) {
  host.totalCoins = 30;
  load(paid());
  newGame();
  gm->enablefalse();
  tap("hint1");
  gm->enabletrue();
  tap("hint1");
  // The host's refusal must turn input back on and leave roll1 out of the record altogether, not
  // stored as false.
  host.held(false);
  EXPECT_TRUE(gm->mouseChildren);
  EXPECT_EQ(sceneClip("hint1")->currentFrame(), 1);
  EXPECT_FALSE(gm->flag("roll1"));
  EXPECT_FALSE(record().has("roll1"));
}

TEST_F(RuntimeTest, PaidHintStaysPaidAfterContinue) {
  auto r = savedGame("main1", {});
  r->set("roll1", true);
  // The slot is filled before loading, so that the continue button finds a game in which the hint
  // is already paid.
  host.Game[test_level::kNumber] = r;
  load(paid());
  tap("continuebtn");
  engine.advanceBy(5);
  auto* icon = sceneClip("hint1");
  EXPECT_FALSE(icon->childByName("reduced")->visible);
  tap("hint1");
  EXPECT_EQ(icon->currentFrame(), 2);
  EXPECT_EQ(host.count("deductHintPuzzleCoins"), 0);
}

struct BadgeCase {
  const char* what;
  bool paidHints;
  bool paidBefore;
  bool badgeShown;
};

class HintBadgeTest : public RuntimeTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(HintBadgeTest, OnlyAHintStillToBePaidShowsItsPrice) {
  const BadgeCase c = GetParam();
  auto d = paid();
  // The free case uses the same definition as the others, with payment alone switched off.
  d.paidHints = c.paidHints;
  auto r = savedGame("main1", {});
  if (c.paidBefore) r->set("roll1", true);
  continueGame(r, d);
  ASSERT_NE(sceneClip("hint1"), nullptr);
  EXPECT_EQ(sceneClip("hint1")->childByName("reduced")->visible, c.badgeShown);
  // The icon made again on the next entry follows the same rule.
  tap("main2B");
  tap("main1");
  ASSERT_NE(sceneClip("hint1"), nullptr);
  EXPECT_EQ(sceneClip("hint1")->childByName("reduced")->visible, c.badgeShown);
}

INSTANTIATE_TEST_SUITE_P(Hints, HintBadgeTest,
                         ::testing::Values(BadgeCase{"free", false, false, false},
                                           BadgeCase{"paid_unpaid", true, false, true},
                                           BadgeCase{"paid_paid_before", true, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A free hint opens and closes without asking the host, and leaves no roll1 behind that would mark
// it as paid.
TEST_F(RuntimeTest, FreeHintToggles) {
  load();
  newGame();
  auto* icon = sceneClip("hint1");
  EXPECT_FALSE(icon->childByName("reduced")->visible);
  tap("hint1");
  EXPECT_EQ(icon->currentFrame(), 2);
  EXPECT_FALSE(icon->childByName("reduced")->visible);
  tap("hint1");
  EXPECT_EQ(icon->currentFrame(), 1);
  EXPECT_FALSE(record().has("roll1"));
  EXPECT_EQ(host.count("deductHintPuzzleCoins"), 0);
}

}  // namespace
}  // namespace runtime_test
