#include "host/rewards/daily_gift.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/shapes.h"

namespace host::rewards {

namespace {

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

engine::TextField* textIn(engine::DisplayObject& parent, const char* name) {
  return dynamic_cast<engine::TextField*>(parent.findDescendant(name));
}

}  // namespace

void addCoins(int& balance, int amount) {
  constexpr int kMax = std::numeric_limits<int>::max();
  balance = amount > kMax - balance ? kMax : balance + amount;
}

DailyGift::DailyGift(RewardsHost host)
    : host_(std::move(host)), self_(std::make_shared<DailyGift*>(this)) {}

DailyGift::~DailyGift() { stopTicking(); }

void DailyGift::attach(View view) { view_ = std::move(view); }

int DailyGift::roll(double random) {
  // ceiling(100 x 0) would be 0, a roll that wins nothing: it counts as 1.
  if (!(random > 0)) return 1;
  return static_cast<int>(std::clamp(std::ceil(100 * random), 1.0, 100.0));
}

GiftPrize DailyGift::prizeFor(int r) {
  if (r <= 80) return {50, 1};
  if (r <= 95) return {75, 2};
  return {100, 3};
}

std::array<std::string, 3> DailyGift::countdownTexts(int remaining) {
  remaining = std::max(remaining, 0);
  int h = remaining / 3600, m = remaining % 3600 / 60, s = remaining % 60;
  return {h == 0 ? "00" : twoDigits(h) + " :", m == 0 ? "00" : twoDigits(m) + " :",
          s == 0 ? "00" : twoDigits(s)};
}

DailyGift::AnimationCalls DailyGift::animationCalls() {
  std::weak_ptr<DailyGift*> token = self_;
  return {[token] {
            if (auto gift = token.lock()) (*gift)->boxcoiFin();
          },
          [token] {
            if (auto gift = token.lock()) (*gift)->FinboxFun();
          }};
}

// ---- Coins panel ------------------------------------------------------------------

void DailyGift::pressed() {
  auto box = view_.giftBox.lock();
  if (!box || box->currentFrame() == 3) return;
  if (host_.isGiftBoxAvaiable) {
    doGiftBoxAction();
  } else if (auto notice = view_.notFound.lock()) {
    notice->visible = true;
  }
}

void DailyGift::panelOpened() {
  showCountdown(false);
  if (!host_.isGiftBoxAvaiable) {
    // A waiting gift without a running countdown (a damaged save file) would
    // never open again: its countdown runs from the stored start.
    if (!host_.GofferTimeFinish) {
      host_.GofferTimeFinish = true;
      saveGiftState();
    }
    showCountdown(true);
    if (auto box = view_.giftBox.lock()) box->gotoAndStop(2);
    Gifttimer();
  }
  if (auto box = view_.giftBox.lock(); box && box->currentFrame() == 1) {
    stopTicking();
    showCountdown(false);
  }
}

void DailyGift::panelClosed() { stopTicking(); }

void DailyGift::showOffer() {
  auto box = view_.giftBox.lock();
  if (host_.isGiftBoxAvaiable) {
    // An opening under way keeps playing: sending it back to frame 1 would drop
    // the roll and let the player roll again.
    if (box && box->currentFrame() != 3) box->gotoAndStop(1);
    if (box) box->mouseChildren = true;
    stopTicking();
    showCountdown(false);
  } else if (box) {
    box->gotoAndStop(2);
    box->mouseChildren = false;
  }
}

// ---- Opening and credit -------------------------------------------------------------

void DailyGift::doGiftBoxAction() {
  auto box = view_.giftBox.lock();
  if (box && box->currentFrame() == 1) openGift();
}

void DailyGift::openGift() {
  auto box = view_.giftBox.lock();
  if (!box || box->currentFrame() != 1) return;
  prize_ = prizeFor(roll(host_.random()));
  box->gotoAndStop(3);
}

void DailyGift::boxcoiFin() {
  auto box = view_.giftBox.lock();
  if (!box) return;
  auto* animation = box->childByName("mcGiftBox");
  auto* coinNo =
      animation ? dynamic_cast<engine::Clip*>(animation->findDescendant("coinNo")) : nullptr;
  if (coinNo) coinNo->gotoAndStop(prize_.picture);
}

void DailyGift::FinboxFun() {
  // One credit per opened gift, however often the last frame is reached.
  if (!host_.isGiftBoxAvaiable) return;
  if (auto box = view_.giftBox.lock()) box->gotoAndStop(2);
  getCoinFromGiftBox(prize_.coins);
}

void DailyGift::getCoinFromGiftBox(int amount) {
  const platform::Services& services = host_.services();
  if (services.analytics.offered())
    services.analytics->event(kEventCategory, "Gift" + std::to_string(amount),
                              "Gift-" + host_.giftProductWord, kEventValue);
  host_.GtaotalRtime = GtotalReduce;
  showCountdown(true);
  host_.GofferTimeFinish = true;
  host_.saveRecord().set("GofferTimeFinish", host_.GofferTimeFinish);
  host_.GsaveTime = 0;
  // The gift still counts as ready here, so the tick at once does nothing.
  Gifttimer();
  addCoins(host_.totalCoins, amount);
  host_.isGiftBoxAvaiable = false;
  saveGiftState();
  host_.checkALLOffers();
  host_.checkYouHaveEnoughCoins();
}

// ---- Countdown ----------------------------------------------------------------------

void DailyGift::Gifttimer() {
  if (!host_.GofferTimeFinish) return;
  double now = host_.wallClockMs();
  if (!(host_.GsaveTime > 0) || !std::isfinite(host_.GsaveTime)) {
    host_.GsaveTime = now;
    host_.GtaotalRtime = GtotalReduce;
    saveGiftState();
    startTicking();
    return;
  }
  // A clock set back before the start counts as no time passed. The wait then
  // restarts from now: keeping the old start would lock the gift until the
  // clock passed it again, which for a clock set far back is for ever. A clock
  // set forward ends the wait once; the next wait starts at the next credit.
  if (now < host_.GsaveTime) {
    host_.GsaveTime = now;
    saveGiftState();
  }
  double elapsed = std::floor((now - host_.GsaveTime) / 1000.0);
  double remaining = GtotalReduce - elapsed;
  if (remaining > 0) {
    host_.GtaotalRtime = remaining;
    startTicking();
  } else {
    makeReady();
  }
}

void DailyGift::tick() {
  if (!host_.GofferTimeFinish || host_.isGiftBoxAvaiable) return;
  if (!panelShown()) {
    // The panel went away without being closed: nothing shows the countdown.
    stopTicking();
    return;
  }
  host_.GtaotalRtime -= 1;
  host_.saveRecord().set("GtaotalRtime", host_.GtaotalRtime);
  int left = remaining();
  if (auto timer = view_.timer.lock()) {
    auto texts = countdownTexts(left);
    const char* names[] = {"Ttxt1", "Ttxt2", "Ttxt3"};
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (auto* text = textIn(*timer, names[i])) text->setText(texts[i]);
  }
  if (left <= 0) {
    host_.isGiftBoxAvaiable = true;
    saveGiftState();
    if (auto box = view_.giftBox.lock()) {
      box->gotoAndStop(1);
      box->mouseChildren = true;
    }
    showCountdown(false);
    host_.GofferTimeFinish = false;
    saveGiftState();
    stopTicking();
  }
}

void DailyGift::makeReady() {
  host_.isGiftBoxAvaiable = true;
  saveGiftState();
  host_.GofferTimeFinish = false;
  saveGiftState();
  stopTicking();
}

void DailyGift::startTicking() {
  stopTicking();
  if (!panelShown() || !engine::Engine::exists()) return;
  std::weak_ptr<DailyGift*> token = self_;
  interval_ = engine::Engine::current().timers().setInterval(kTickMs, [token] {
    if (auto gift = token.lock()) (*gift)->tick();
  });
  tick();
}

void DailyGift::stopTicking() {
  if (interval_ != 0 && engine::Engine::exists())
    engine::Engine::current().timers().clear(interval_);
  interval_ = 0;
}

bool DailyGift::ticking() const {
  return interval_ != 0 && engine::Engine::exists() &&
         engine::Engine::current().timers().active(interval_);
}

// ---- Helpers --------------------------------------------------------------------------

void DailyGift::saveGiftState() {
  amf3::Object& record = host_.saveRecord();
  record.set("isGiftBoxAvaiable", host_.isGiftBoxAvaiable);
  record.set("GofferTimeFinish", host_.GofferTimeFinish);
  record.set("GsaveTime", host_.GsaveTime);
  record.set("GtaotalRtime", host_.GtaotalRtime);
  host_.storeData1();
}

void DailyGift::showCountdown(bool shown) {
  if (auto timer = view_.timer.lock()) timer->visible = shown;
}

bool DailyGift::panelShown() const {
  auto box = view_.giftBox.lock();
  return box && box->effectivelyVisible();
}

int DailyGift::remaining() const {
  double r = host_.GtaotalRtime;
  if (!std::isfinite(r)) return 0;
  return static_cast<int>(std::clamp(r, -1.0, static_cast<double>(GtotalReduce)));
}

}  // namespace host::rewards
