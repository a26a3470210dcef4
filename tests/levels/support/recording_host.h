#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "level_runtime/level_contract.h"
#include "level_runtime/text_util.h"

namespace level_test {

// A host that keeps one level's record in its slot and records what the level
// asks of it. Each level's tests say how its language button and its hint and
// skip panels answer.
class RecordingHost : public contract::HostShellContract {
 public:
  explicit RecordingHost(int level) : level_(level) {
    for (auto& slot : Game) slot = amf3::makeObject();
  }
  void responseFun() override {}
  void storeData1(contract::Record record) override {
    Game[static_cast<std::size_t>(level_)] = std::move(record);
    ++stores;
  }
  void MainMenu() override { calls.push_back("MainMenu"); }
  void shared_object(int n) override {
    calls.push_back(level_runtime::numbered("shared_object ", n));
  }
  void checkRFun() override { calls.push_back("checkRFun"); }
  void rFun() override {}
  void mutefun() override { effectsoundoff = !effectsoundoff; }
  void walkthroughFun(int) override {}
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  int stores = 0;
  std::vector<std::string> calls;

 private:
  int level_;
};

}  // namespace level_test
