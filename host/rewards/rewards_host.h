#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "amf3/value.h"
#include "platform/services.h"

namespace host::rewards {

// What the gift and the share and video rewards use of the host: its saved
// fields, its save, its clocks and services, and the coins panel's two checks.
// The host fills it with its own members; tests fill it with a small fake.
struct RewardsHost {
  bool& isGiftBoxAvaiable;
  bool& GofferTimeFinish;
  double& GsaveTime;
  double& GtaotalRtime;
  bool& isFacebookAvaiable;
  int& totalCoins;

  // The record that storeData1 writes whole (the host may replace it at start-up,
  // so it is asked for each time).
  std::function<amf3::Object&()> saveRecord;
  std::function<void()> storeData1;
  // Wall-clock milliseconds since 1970, and a uniform random number in [0, 1).
  std::function<double()> wallClockMs;
  std::function<double()> random;
  std::function<const platform::Services&()> services;
  // The coins panel: offers refreshed, and the balance check after each gain.
  std::function<void()> checkALLOffers;
  std::function<void()> checkYouHaveEnoughCoins;

  // Settings.
  std::string giftProductWord;  // the daily-gift event's label is "Gift-" + this
  std::string storePage;        // _urlStr
  std::string shareImage;       // _image_url
};

// Adds a reward to the balance; the balance stops at the largest count it holds.
void addCoins(int& balance, int amount);

}  // namespace host::rewards
