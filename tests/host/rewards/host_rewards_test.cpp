/*
 * Runs the gift, the share, the video reward and the social popup through the real host, mostly by
 * tapping named clips, and checks coins, panel frames and the saved record together. A gift goes
 * from the level select through earnbtn and a tap on the box to the animation, the credit and the
 * wait. engine_->advanceBy() moves the animation and the ticks, while wallMs_ changes only where a
 * test sets it, so a test has to move both kinds of time itself.
 */
#include <gtest/gtest.h>

#include "engine/shapes.h"
#include "host/panels/coins_panel.h"
#include "host/panels/cost_panels.h"
#include "host/panels/social_popup.h"
#include "host/rewards/host_rewards.h"
#include "platform/browser.h"
#include "tests/host/host_fixture.h"
#include "tests/host/rewards/reward_fixture.h"

namespace host::test {
namespace {

using rewards::test::ScriptedSocial;
constexpr double kDayMs = 86'400'000;
// The opening takes 153 frame steps at 24 a second, which is 6375 ms; one more millisecond puts
// the test past the last step.
constexpr std::int64_t kOpeningMs = 153 * 1000 / 24 + 1;

// The real host with its coins panel, on a wall clock and random numbers the
// test sets.
class HostRewardsTest : public HostFixture {
 protected:
  HostRewardsTest() {
    // The clock and random lambdas read the members at each call, so a test can change wallMs_ or
    // random_ while the host runs.
    configure_ = [this](HostEnvironment& env) {
      env.wallClockMs = [this] { return wallMs_; };
      env.random = [this] { return random_; };
      env.services.social = social_;
      env.browser = browser_;
    };
  }
  void toLevelSelect() {
    // Starts a host only if there is none, so after restart() the restarted one is used.
    if (!host_) start();
    toTitle();
    host_->LangEnter = true;
    ASSERT_TRUE(tap("Titlecontinue34"));
    ASSERT_EQ(host_->screenLabel(), "levelselect");
    // From the second visit the new-game panel stands over the page.
    closeNewGamePanel();
  }
  CoinsPanel& panel() { return host_->coinsPanel(); }
  engine::Clip& giftBox() { return *panel().mcGiftBox(); }
  std::string countdownText(int i) {
    auto* text = panel().GiftTimer()->find<engine::TextField>("Ttxt" + std::to_string(i));
    // A missing field becomes a text that no expectation matches, so the check fails without a
    // null access.
    return text ? text->text() : "<none>";
  }
  amf3::Value saved(const std::string& key) const { return savedRecord()->value(key); }

  double wallMs_ = 1.7e12;
  double random_ = 0.5;
  std::shared_ptr<ScriptedSocial> social_ = std::make_shared<ScriptedSocial>();
  std::shared_ptr<platform::RecordingBrowser> browser_ =
      std::make_shared<platform::RecordingBrowser>();
};

TEST_F(HostRewardsTest, GiftOpenedFromTheLevelSelectAndReadyADayLater) {
  toLevelSelect();
  ASSERT_TRUE(tap("earnbtn"));
  ASSERT_TRUE(panel().shown());
  EXPECT_EQ(giftBox().currentFrame(), 1);
  EXPECT_FALSE(panel().GiftTimer()->visible);
  // Rolls 97, above the 95 where the 75-coin prize ends, so 100 is won.
  random_ = 0.97;
  ASSERT_TRUE(tap("mcEarnCoins/mcGiftBox"));
  EXPECT_EQ(giftBox().currentFrame(), 3);
  engine_->advanceBy(kOpeningMs);
  EXPECT_EQ(host_->totalCoins, 100);
  EXPECT_EQ(panel().txtCoins()->text(), "100");
  EXPECT_EQ(giftBox().currentFrame(), 2);
  EXPECT_TRUE(panel().GiftTimer()->visible);
  engine_->advanceBy(1000);
  EXPECT_EQ(countdownText(1), "24 :");
  EXPECT_EQ(countdownText(2), "00");
  EXPECT_EQ(countdownText(3), "00");
  EXPECT_EQ(saved("tcoin").asInt(), 100);
  EXPECT_FALSE(saved("isGiftBoxAvaiable").asBool(true));
  EXPECT_EQ(saved("GsaveTime").asDouble(), wallMs_);
  // Without this count the loop below would also pass when no such event was sent.
  ASSERT_EQ(analytics_->count("Quarrowin-dailygiftOpen"), 1);
  for (const auto& e : analytics_->events)
    if (e.category == "Quarrowin-dailygiftOpen") {
      EXPECT_EQ(e.action, "Gift100");
      EXPECT_EQ(e.label, "Gift-Quarrowin");
      EXPECT_EQ(e.value, 75);
    }
  // Waiting: a press shows the notice.
  ASSERT_TRUE(tap("mcEarnCoins/mcGiftBox"));
  EXPECT_TRUE(panel().mcGiftNotFound()->visible);
  ASSERT_TRUE(tap("mcEarnCoins/mcGiftNotFound/btnClose"));
  EXPECT_FALSE(panel().mcGiftNotFound()->visible);

  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  EXPECT_FALSE(host_->rewards().gift().ticking());
  // One whole day is just enough: 1 s of the 86401 is left, and the tick made on opening takes it
  // to 0.
  wallMs_ += kDayMs;
  ASSERT_TRUE(tap("earnbtn"));
  EXPECT_EQ(giftBox().currentFrame(), 1);
  EXPECT_FALSE(panel().GiftTimer()->visible);
  EXPECT_TRUE(saved("isGiftBoxAvaiable").asBool(false));
}

TEST_F(HostRewardsTest, ClosingThePanelDuringTheOpeningCreditsAndTheWaitSurvivesARestart) {
  toLevelSelect();
  ASSERT_TRUE(tap("earnbtn"));
  ASSERT_TRUE(tap("mcEarnCoins/mcGiftBox"));
  engine_->advanceBy(2000);
  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  EXPECT_EQ(host_->totalCoins, 0);
  engine_->advanceBy(kOpeningMs);
  EXPECT_EQ(host_->totalCoins, 50);
  EXPECT_FALSE(host_->rewards().gift().ticking());
  EXPECT_EQ(saved("tcoin").asInt(), 50);

  // An hour leaves 82801 s and the tick on opening makes it 82800, exactly 23 hours. The start has
  // to come through the restart for this to hold.
  wallMs_ += 3'600'000;
  restart();
  toLevelSelect();
  EXPECT_EQ(host_->totalCoins, 50);
  ASSERT_TRUE(tap("earnbtn"));
  EXPECT_EQ(giftBox().currentFrame(), 2);
  EXPECT_TRUE(host_->rewards().gift().ticking());
  // One hour gone, and the tick at once.
  EXPECT_EQ(countdownText(1), "23 :");
  EXPECT_EQ(countdownText(2), "00");
  EXPECT_EQ(countdownText(3), "00");
}

TEST_F(HostRewardsTest, ShareLogsInThenSharesAndPaysOnceAcrossRestarts) {
  toLevelSelect();
  ASSERT_TRUE(tap("earnbtn"));
  // Nobody is logged in yet, so this tap asks for a login and shares nothing; a second tap is
  // needed after the answer.
  ASSERT_TRUE(tap("mcEarnCoins/mcFBShare/btnFBShare"));
  EXPECT_EQ(social_->logins.size(), 1u);
  EXPECT_TRUE(social_->shares.empty());
  social_->answerLogin(platform::LoginResult::LoggedIn);
  ASSERT_TRUE(tap("mcEarnCoins/mcFBShare/btnFBShare"));
  ASSERT_EQ(social_->shares.size(), 1u);
  EXPECT_EQ(social_->shares[0].link, host_->_urlStr);
  EXPECT_EQ(social_->shares[0].picture, host_->_image_url);
  social_->answerShare(platform::ShareResult::Finished);
  EXPECT_EQ(host_->totalCoins, 25);
  EXPECT_EQ(panel().mcFBShare()->currentFrame(), 2);
  EXPECT_FALSE(saved("isFacebookAvaiable").asBool(true));
  EXPECT_EQ(saved("tcoin").asInt(), 25);

  restart();
  toLevelSelect();
  ASSERT_TRUE(tap("earnbtn"));
  EXPECT_EQ(panel().mcFBShare()->currentFrame(), 2);
  // Logged in, so the login step cannot be what stops a second share. The tap's own result is not
  // checked, only that no share and no coins follow.
  social_->loggedIn = true;
  tap("mcEarnCoins/mcFBShare/btnFBShare");
  EXPECT_EQ(social_->shares.size(), 1u);
  EXPECT_EQ(host_->totalCoins, 25);
}

TEST_F(HostRewardsTest, TwoVideosPayTwentyWithThePanelOpenOrClosed) {
  toLevelSelect();
  ASSERT_TRUE(tap("earnbtn"));
  // Each video pays 10 without needing the panel: the second one comes after the close and does
  // not reopen it.
  host_->WatchVideoSuccess();
  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  host_->WatchVideoSuccess();
  EXPECT_EQ(host_->totalCoins, 20);
  EXPECT_EQ(saved("tcoin").asInt(), 20);
  EXPECT_FALSE(panel().shown());
}

TEST_F(HostRewardsTest, VideoAfterThePanelClosedResumesThePendingWalkthrough) {
  toLevelSelect();
  // 20 coins are too few and 30 are enough, so a single video's 10 turns frame 2 into frame 1.
  host_->totalCoins = 20;
  host_->walkthroughFun(50);
  engine::Clip& walkthrough = host_->costPanels().mcWalkthrough();
  ASSERT_TRUE(walkthrough.visible);
  ASSERT_EQ(walkthrough.currentFrame(), 2);  // not enough coins
  ASSERT_TRUE(tap("mcWalkthrough/btnConfirm"));
  ASSERT_TRUE(panel().shown());
  EXPECT_EQ(host_->selectedState, HostShell::ENABLE_WALKTHROUGH_COINS);
  // Closing hides the walkthrough but must keep the request pending, or the video below would pay
  // without bringing it back.
  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  EXPECT_FALSE(walkthrough.visible);

  host_->WatchVideoSuccess();
  EXPECT_EQ(host_->totalCoins, 30);
  EXPECT_TRUE(walkthrough.visible);
  EXPECT_EQ(walkthrough.currentFrame(), 1);  // asks to pay
  EXPECT_FALSE(panel().shown());
}

TEST_F(HostRewardsTest, SocialPopupLinksCloseAndReset) {
  start();
  auto popup = makeSocialPopup(*host_);
  engine_->stage().addChild(popup);
  EXPECT_FALSE(popup->visible) << "frame 1 hides it";
  for (const char* link : {"facebook_btn", "google_btn", "twitter_btn"}) {
    popup->visible = true;
    // Emptied for each link, so the count of one cannot come from an earlier link.
    browser_->clear();
    engine::Point p = popup->childByName(link)->stageBounds().center();
    engine_->pointerDown(p);
    engine_->pointerUp(p);
    EXPECT_EQ(browser_->opened().size(), 1u) << link;
  }
  // Read once and used again after the reset, which relies on the button staying in place.
  engine::Point close = popup->childByName("mcClose")->stageBounds().center();
  engine_->pointerDown(close);
  engine_->pointerUp(close);
  EXPECT_FALSE(popup->visible);
  popup->visible = true;
  // Frame 2 works as a command here: going to it hides the popup and ends on frame 1.
  popup->gotoAndStop(2);  // the language continue's reset
  EXPECT_FALSE(popup->visible);
  EXPECT_EQ(popup->currentFrame(), 1);
  // The close button still works after the reset.
  popup->visible = true;
  engine_->pointerDown(close);
  engine_->pointerUp(close);
  EXPECT_FALSE(popup->visible);
  popup->removeFromParent();
}

}  // namespace
}  // namespace host::test
