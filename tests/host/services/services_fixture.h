#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/host_shell.h"
#include "platform/browser.h"
#include "platform/desktop_services.h"
#include "tests/host/host_fixture.h"

namespace host::test {

// Adverts whose events the test fires itself.
class ScriptedAdverts : public platform::Adverts {
 public:
  void initialise(const std::string&) override {}
  void setListeners(platform::AdvertListeners l) override { listeners = std::move(l); }
  void showBanner() override { ++banners; }
  void loadInterstitial(const std::string& unit, bool) override { interstitials.push_back(unit); }
  void loadRewardedVideo(const std::string& unit, bool) override { videos.push_back(unit); }
  platform::AdvertListeners listeners;
  int banners = 0;
  std::vector<std::string> interstitials, videos;
};

// A level controller with the runtime's pause rule: soundreset clears
// pausevar unless its own pause overlay shows.
class FakeController : public contract::LevelControllerContract {
 public:
  FakeController();
  void soundreset() override;
  engine::TextField* txtCoins() override { return coins.get(); }
  engine::Clip* sharedPopup() override { return nullptr; }
  amf3::Value stateValue(const std::string&) const override { return {}; }
  std::vector<int> inventoryPictures() const override { return {}; }
  std::string clockText() const override { return ""; }

  bool ownPauseShown = false;
  int soundresets = 0;
  std::shared_ptr<engine::TextField> coins;
};

class FakeRoot : public contract::LevelRootContract {
 public:
  FakeRoot() : LevelRootContract(1) { stop(); }
  void getAccess(contract::HostShellContract* host, const contract::LevelOptions&,
                 const std::string&) override;
  contract::LevelControllerContract* gameMc() override { return controller.get(); }
  int levelNumber() const override { return 7; }
  std::shared_ptr<FakeController> controller;
};

// The host with scripted adverts, a recording browser and desktop rating and
// reachability, on a temporary data directory.
class ServicesTest : public HostFixture {
 protected:
  void SetUp() override;
  void startServices();
  void toLevelSelect();
  // Level page with a fake level 7 in MC1.
  FakeController& loadFakeLevel();
  amf3::Value saved(const std::string& key) const;

  std::shared_ptr<ScriptedAdverts> scripted_;
  std::shared_ptr<platform::RecordingBrowser> browser_;
  std::shared_ptr<platform::DesktopRating> rating_;
  std::shared_ptr<platform::DesktopReachability> reachability_;
  std::shared_ptr<FakeRoot> root_;
  int exits_ = 0;
  bool startOnline_ = true;
};

}  // namespace host::test
