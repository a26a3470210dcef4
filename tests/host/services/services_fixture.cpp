/*
 * Sets up the host with recording and scripted services, and puts a fake level 7 on its level page
 * without loading a module. SetUp only stores configure_, which takes effect at start, so a test
 * can still change startOnline_ before then.
 */
#include "tests/host/services/services_fixture.h"

#include "engine/engine.h"

namespace host::test {

FakeController::FakeController() : LevelControllerContract(1) {
  stop();
  coins = engine::make<engine::TextField>(engine::Rect{0, 0, 60, 30}, engine::TextStyle{}, "0");
  addChild(coins);
}

void FakeController::soundreset() {
  ++soundresets;
  pausevar = ownPauseShown;
}

// The controller is made on the first call and kept on later ones. Its data is the host's own
// Game[7] object, so what a test writes there is what the host saves.
void FakeRoot::getAccess(contract::HostShellContract* host, const contract::LevelOptions&,
                         const std::string&) {
  if (!controller) {
    controller = engine::make<FakeController>();
    addChild(controller);
  }
  controller->sharedobj.data = host->Game[7];
  host->responseFun();
}

void ServicesTest::SetUp() {
  browser_ = std::make_shared<platform::RecordingBrowser>();
  rating_ = std::make_shared<platform::DesktopRating>(browser_, "https://rate.example/app");
  scripted_ = std::make_shared<ScriptedAdverts>();
  configure_ = [this](HostEnvironment& env) {
    reachability_ = std::make_shared<platform::DesktopReachability>(startOnline_);
    env.services.adverts = scripted_;
    env.services.rating = rating_;
    env.services.reachability = reachability_;
    env.browser = browser_;
    // Exits are counted, so the test goes on and can look at the file afterwards.
    env.exitApplication = [this] { ++exits_; };
  };
}

void ServicesTest::startServices() {
  start();
  toTitle();
}

void ServicesTest::toLevelSelect() {
  startServices();
  host_->showScreen("levelselect");
  // A failed ASSERT leaves this helper but not the calling test, which carries on.
  ASSERT_EQ(host_->screenLabel(), "levelselect");
}

// The controller exists only once loadComple has led to getAccess. The returned reference lives as
// long as root_ holds this root, so a second call makes the first reference stale.
FakeController& ServicesTest::loadFakeLevel() {
  host_->ssst = 7;
  host_->urlstr = "nowhere/Game7.so";
  host_->showScreen("gamepage");
  root_ = engine::make<FakeRoot>();
  host_->loadComple(root_);
  return *root_->controller;
}

// A missing file and a missing key both give a default value, so check the type before using it as
// an object.
amf3::Value ServicesTest::saved(const std::string& key) const {
  auto record = savedRecord();
  if (!record) return {};
  const amf3::Value* value = record->get(key);
  return value ? *value : amf3::Value{};
}

}  // namespace host::test
