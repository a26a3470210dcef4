/*
 * Builds the gift and the share reward on plain member fields, so a test can steer the clock, the
 * random numbers and the social answers and read the results directly. The host's callbacks lead
 * back into the fixture. A save goes from the balance and record_ into disk_; restart goes the
 * other way, from disk_ into the fields and a new record_. The constructor and restart both end in
 * build, which needs the fields filled first.
 */
#include "tests/host/rewards/reward_fixture.h"

#include "engine/shapes.h"

namespace host::rewards::test {

namespace {

// The save keys of the gift and the share, and the balance.
void copyState(const amf3::Object& from, amf3::Object& to) {
  // A key missing in the source stays missing in the copy, so the defaults in restart still apply
  // to it.
  for (const char* key : {"isGiftBoxAvaiable", "GofferTimeFinish", "GsaveTime", "GtaotalRtime",
                          "isFacebookAvaiable", "tcoin"})
    if (from.has(key)) to.set(key, from.value(key));
}

}  // namespace

RewardFixture::RewardFixture() {
  services_.analytics = analytics_;
  services_.social = social_;
  build();
}

RewardFixture::~RewardFixture() {
  // The gift and the rewards go first, while the fields and clips that their host callbacks reach
  // through this still exist.
  gift_.reset();
  rewards_.reset();
  if (panel_) panel_->removeFromParent();
}

RewardsHost RewardFixture::makeHost() {
  return RewardsHost{
      .isGiftBoxAvaiable = isGiftBoxAvaiable_,
      .GofferTimeFinish = GofferTimeFinish_,
      .GsaveTime = GsaveTime_,
      .GtaotalRtime = GtaotalRtime_,
      .isFacebookAvaiable = isFacebookAvaiable_,
      .totalCoins = totalCoins_,
      .saveRecord = [this]() -> amf3::Object& { return *record_; },
      .storeData1 = [this] { save(); },
      .wallClockMs = [this] { return wallMs_; },
      .random =
          [this] {
            // Queued numbers are used in the order they were pushed; an empty queue gives 0.5.
            if (randoms_.empty()) return 0.5;
            double r = randoms_.front();
            randoms_.pop_front();
            return r;
          },
      .services = [this]() -> const platform::Services& { return services_; },
      .checkALLOffers =
          [this] {
            ++offerChecks_;
            gift_->showOffer();
          },
      // Like the coins panel's check: the balance is saved.
      .checkYouHaveEnoughCoins =
          [this] {
            ++coinChecks_;
            save();
          },
      .giftProductWord = "Lantern",
      .storePage = "https://store.example/app",
      .shareImage = "https://files.example/title.png",
  };
}

void RewardFixture::save() {
  ++saves_;
  record_->set("tcoin", totalCoins_);
  // A new object for each save keeps the disk apart from record_: a key set in the record later
  // reaches the disk only with the next save.
  disk_ = amf3::makeObject();
  copyState(*record_, *disk_);
}

void RewardFixture::build() {
  gift_ = std::make_unique<DailyGift>(makeHost());
  rewards_ = std::make_unique<ShareRewards>(makeHost());
  panel_ = engine::make<engine::Clip>(1);
  panel_->setName("mcEarnCoins");
  panel_->visible = false;
  giftBox_ = makeGiftBox({40, 100, 160, 160}, gift_->animationCalls());
  timer_ = makeGiftTimer({40, 270, 200, 60}, engine::Language{});
  notFound_ = makeGiftNotFound({40, 200, 400, 260}, engine::Language{});
  panel_->addChild(giftBox_);
  panel_->addChild(timer_);
  panel_->addChild(notFound_);
  engine_.stage().addChild(panel_);
  gift_->attach({giftBox_, timer_, notFound_});
}

void RewardFixture::restart() {
  gift_.reset();
  rewards_.reset();
  panel_->removeFromParent();
  panel_.reset();
  // Start-up reading: defaults, then what the file holds.
  isGiftBoxAvaiable_ = disk_->value("isGiftBoxAvaiable").asBool(true);
  GofferTimeFinish_ = disk_->value("GofferTimeFinish").asBool(true);
  GsaveTime_ = disk_->value("GsaveTime").asDouble(0);
  // With nothing saved yet, the defaults here give the same start as the field initialisers in the
  // header, 86401 included.
  GtaotalRtime_ = disk_->value("GtaotalRtime").asDouble(86401);
  isFacebookAvaiable_ = disk_->value("isFacebookAvaiable").asBool(true);
  totalCoins_ = static_cast<int>(disk_->value("tcoin").asInt(0));
  record_ = amf3::makeObject();
  copyState(*disk_, *record_);
  build();
}

void RewardFixture::openPanel() {
  panel_->visible = true;
  gift_->panelOpened();
  gift_->showOffer();
}

void RewardFixture::closePanel() {
  panel_->visible = false;
  gift_->panelClosed();
}

void RewardFixture::openGiftWith(double random) {
  // The number goes to the back of the queue, so it decides this roll only if no earlier number is
  // left. The wait is 153 * 1000 / 24 + 1 = 6376 ms.
  randoms_.push_back(random);
  gift_->pressed();
  wait(kAnimationMs);
}

std::array<std::string, 3> RewardFixture::countdownShown() const {
  std::array<std::string, 3> shown;
  const char* names[] = {"Ttxt1", "Ttxt2", "Ttxt3"};
  for (std::size_t i = 0; i < 3; ++i) shown[i] = timer_->find<engine::TextField>(names[i])->text();
  return shown;
}

}  // namespace host::rewards::test
