/*
 * Drives ShareRewards through a press, the answer of the login or share dialog and the reward, and
 * checks coins, flags and saves along the way. The scripted social network holds a callback until
 * the test answers it, so a test can press twice or destroy the rewards in between. The fixture's
 * coin check also saves, which is how the balance gets to the disk.
 */
#include <gtest/gtest.h>

#include "tests/host/rewards/reward_fixture.h"

namespace host::rewards::test {

namespace {

using ShareRewardsTest = RewardFixture;
using platform::LoginResult;
using platform::ShareResult;

TEST_F(ShareRewardsTest, FirstPressLogsInSecondPressShares) {
  rewards_->postFun();
  ASSERT_EQ(social_->logins, std::vector<std::string>{"public_profile"});
  EXPECT_TRUE(social_->shares.empty());
  social_->answerLogin(LoginResult::LoggedIn);
  EXPECT_TRUE(social_->shares.empty()) << "logging in shows no dialog by itself";
  EXPECT_EQ(totalCoins_, 0);

  rewards_->postFun();
  EXPECT_EQ(social_->logins.size(), 1u);
  ASSERT_EQ(social_->shares.size(), 1u);
  const platform::ShareRequest& request = social_->shares[0];
  EXPECT_EQ(request.title, "Quarrowin");
  EXPECT_EQ(request.text, "I Like this Game");
  EXPECT_EQ(request.link, "https://store.example/app");
  EXPECT_EQ(request.picture, "https://files.example/title.png");
}

TEST_F(ShareRewardsTest, OnlyAFinishedShareRewards) {
  social_->loggedIn = true;
  // Neither answer may use up the reward: the flag stays true and nothing is saved.
  for (ShareResult result : {ShareResult::Cancelled, ShareResult::Failed}) {
    rewards_->postFun();
    social_->answerShare(result);
    EXPECT_EQ(totalCoins_, 0);
    EXPECT_TRUE(isFacebookAvaiable_);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(coinChecks_, 0);
  }
  for (LoginResult result : {LoginResult::Cancelled, LoginResult::Failed}) {
    // Logged out, so that postFun asks for a login instead of opening the share dialog.
    social_->loggedIn = false;
    rewards_->postFun();
    social_->answerLogin(result);
    EXPECT_FALSE(social_->loggedIn);
    EXPECT_EQ(saves_, 0);
  }
}

TEST_F(ShareRewardsTest, AShareRewardsOnceAlsoAfterRestart) {
  social_->loggedIn = true;
  totalCoins_ = 3;
  rewards_->postFun();
  rewards_->postFun();  // a second press before the first answer
  // The network keeps one pending share callback and clears it as it answers, so two presses get
  // one answer here: 3 + 25 = 28 coins.
  social_->answerShare(ShareResult::Finished);
  EXPECT_EQ(totalCoins_, 28);
  EXPECT_FALSE(isFacebookAvaiable_);
  EXPECT_EQ(onDisk("isFacebookAvaiable").asBool(true), false);
  EXPECT_EQ(offerChecks_, 1);
  EXPECT_EQ(coinChecks_, 1);

  // Both dialogs finished: still one reward.
  rewards_->FBShareSuccess();
  EXPECT_EQ(totalCoins_, 28);

  // Used: the button does nothing any more.
  std::size_t shares = social_->shares.size();
  rewards_->postFun();
  EXPECT_EQ(social_->shares.size(), shares);

  restart();
  EXPECT_FALSE(isFacebookAvaiable_);
  social_->loggedIn = true;
  rewards_->postFun();
  EXPECT_EQ(social_->shares.size(), shares);
  // The flag read back from the disk must also stop a success that comes without a press.
  rewards_->FBShareSuccess();
  EXPECT_EQ(totalCoins_, 28);
}

TEST_F(ShareRewardsTest, AnswerAfterTheRewardsAreGoneIsIgnored) {
  social_->loggedIn = true;
  rewards_->postFun();
  rewards_.reset();
  // The network still holds the callback, which has now outlived the object that asked for the
  // share.
  social_->answerShare(ShareResult::Finished);
  EXPECT_EQ(totalCoins_, 0);
}

TEST_F(ShareRewardsTest, WithoutTheSocialNetworkThePressDoesNothing) {
  // The host hands out services_ by reference, so this change reaches the rewards already built;
  // social_ stays alive to show that nothing was asked of it.
  services_.social = {};
  rewards_->postFun();
  EXPECT_TRUE(social_->logins.empty());
  EXPECT_TRUE(social_->shares.empty());
}

TEST_F(ShareRewardsTest, EveryRewardedVideoPays) {
  rewards_->WatchVideoSuccess();
  rewards_->WatchVideoSuccess();
  EXPECT_EQ(totalCoins_, 20);
  EXPECT_EQ(coinChecks_, 2);
  // Two videos at 10 coins each. Finding 20 on the disk shows that the last coin check, which
  // saves, ran after the balance was raised.
  EXPECT_EQ(onDisk("tcoin").asInt(), 20);
}

}  // namespace

}  // namespace host::rewards::test
