#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "host/rewards/daily_gift.h"
#include "host/rewards/gift_art.h"
#include "host/rewards/share_rewards.h"

namespace host::rewards::test {

struct SentEvent {
  std::string category, action, label;
  std::int64_t value;
};

class RecordingAnalytics : public platform::Analytics {
 public:
  void start(const std::string&) override {}
  void screenView(const std::string&) override {}
  void event(const std::string& category, const std::string& action, const std::string& label,
             std::int64_t value) override {
    events.push_back({category, action, label, value});
  }
  std::vector<SentEvent> events;
};

// A social network whose answers the test gives.
class ScriptedSocial : public platform::Social {
 public:
  bool isSupported() const override { return true; }
  void init(const std::string&) override {}
  bool isLoggedIn() const override { return loggedIn; }
  void login(const std::string& permission,
             std::function<void(platform::LoginResult)> done) override {
    logins.push_back(permission);
    pendingLogin = std::move(done);
  }
  void share(const platform::ShareRequest& request,
             std::function<void(platform::ShareResult)> done) override {
    shares.push_back(request);
    pendingShare = std::move(done);
  }
  void answerLogin(platform::LoginResult result) {
    if (result == platform::LoginResult::LoggedIn) loggedIn = true;
    if (auto done = std::exchange(pendingLogin, nullptr)) done(result);
  }
  void answerShare(platform::ShareResult result) {
    if (auto done = std::exchange(pendingShare, nullptr)) done(result);
  }
  bool loggedIn = false;
  std::vector<std::string> logins;
  std::vector<platform::ShareRequest> shares;
  std::function<void(platform::LoginResult)> pendingLogin;
  std::function<void(platform::ShareResult)> pendingShare;
};

// The host's gift and reward fields with a save "disk", the wall clock and the
// random numbers under the test's control, and a coins panel holding the gift's
// clips on the engine's stage.
class RewardFixture : public ::testing::Test {
 protected:
  static constexpr double kStartMs = 1'700'000'000'000.0;
  static constexpr std::int64_t kAnimationMs = 153 * 1000 / 24 + 1;

  RewardFixture();
  ~RewardFixture() override;

  // A new run on the same disk: fields as the last save left them.
  void restart();
  // showCoinsPanel(true) and checkALLOffers, as the coins panel does.
  void openPanel();
  void closePanel();
  // Rolls with the random number, plays the opening to its end.
  void openGiftWith(double random);
  void wait(std::int64_t ms) { engine_.advanceBy(ms); }
  void moveClock(double seconds) { wallMs_ += seconds * 1000; }

  engine::Clip& giftBox() { return *giftBox_; }
  std::array<std::string, 3> countdownShown() const;
  bool countdownVisible() const { return timer_->visible; }
  amf3::Value onDisk(const std::string& key) const { return disk_->value(key); }
  amf3::Value inRecord(const std::string& key) const { return record_->value(key); }

  engine::Engine engine_;
  // The host's fields.
  bool isGiftBoxAvaiable_ = true;
  bool GofferTimeFinish_ = true;
  double GsaveTime_ = 0;
  double GtaotalRtime_ = 86401;
  bool isFacebookAvaiable_ = true;
  int totalCoins_ = 0;
  amf3::ObjectPtr record_ = amf3::makeObject();
  amf3::ObjectPtr disk_ = amf3::makeObject();
  int saves_ = 0;
  int offerChecks_ = 0;
  int coinChecks_ = 0;
  double wallMs_ = kStartMs;
  std::deque<double> randoms_;
  std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<ScriptedSocial> social_ = std::make_shared<ScriptedSocial>();
  platform::Services services_;

  std::shared_ptr<engine::Clip> panel_;
  std::shared_ptr<engine::Clip> giftBox_;
  std::shared_ptr<engine::Clip> timer_;
  std::shared_ptr<engine::Clip> notFound_;
  std::unique_ptr<DailyGift> gift_;
  std::unique_ptr<ShareRewards> rewards_;

 private:
  RewardsHost makeHost();
  void build();
  // storeData1: the record written whole to the disk.
  void save();
};

}  // namespace host::rewards::test
