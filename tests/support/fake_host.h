#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level_runtime/level_contract.h"
#include "level_runtime/text_util.h"

namespace test_support {

// A host that keeps one level's record in its slot and records every call the
// level makes. Its hint and skip panels keep the level's callback in `held`
// and never answer; a test that needs answers overrides them.
class FakeHost : public contract::HostShellContract {
 public:
  explicit FakeHost(int level) : level(level) {
    for (auto& slot : Game) slot = amf3::makeObject();
  }

  int level;
  std::vector<std::string> calls;
  int stores = 0;
  contract::ResultCallback held;
  // Runs after each record the level hands over.
  std::function<void()> onStore;

  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  contract::Record& slot() { return Game[static_cast<std::size_t>(level)]; }

  void responseFun() override { calls.push_back("responseFun"); }
  void storeData1(contract::Record record) override {
    calls.push_back("storeData1");
    slot() = std::move(record);
    ++stores;
    if (onStore) onStore();
  }
  void MainMenu() override { calls.push_back("MainMenu"); }
  void main_langfun() override { calls.push_back("main_langfun"); }
  void shared_object(int n) override {
    calls.push_back(level_runtime::numbered("shared_object ", n));
  }
  void checkRFun() override { calls.push_back("checkRFun"); }
  void rFun() override { calls.push_back("rFun"); }
  void mutefun() override {
    calls.push_back("mutefun");
    effectsoundoff = !effectsoundoff;
  }
  void walkthroughFun(int n) override {
    calls.push_back(level_runtime::numbered("walkthroughFun ", n));
  }
  void deductHintPuzzleCoins(int, int, contract::ResultCallback cb) override {
    calls.push_back("deductHintPuzzleCoins");
    held = std::move(cb);
  }
  void deductSkipPuzzleCoins(int, int, contract::ResultCallback cb) override {
    calls.push_back("deductSkipPuzzleCoins");
    held = std::move(cb);
  }
};

}  // namespace test_support
