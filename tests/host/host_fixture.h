#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "host/host_shell.h"
#include "host/save_storage.h"
#include "platform/services.h"

namespace host::test {

// A fresh directory, removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The save file, with every write counted.
class CountingStorage : public SaveStorage {
 public:
  explicit CountingStorage(const std::filesystem::path& dir) : file_(dir) {}
  ReadResult read() override { return file_.read(); }
  bool write(const amf3::Object& record) override {
    ++writes;
    return file_.write(record);
  }
  int writes = 0;

 private:
  FileSaveStorage file_;
};

struct RecordedEvent {
  std::string category, action, label;
  std::int64_t value;
};

class FakeAnalytics : public platform::Analytics {
 public:
  void start(const std::string& trackingId) override { starts.push_back(trackingId); }
  void screenView(const std::string& name) override { views.push_back(name); }
  void event(const std::string& category, const std::string& action, const std::string& label,
             std::int64_t value) override {
    events.push_back({category, action, label, value});
  }
  int count(const std::string& category) const;
  std::vector<std::string> starts;
  std::vector<std::string> views;
  std::vector<RecordedEvent> events;
};

class FakeAdverts : public platform::Adverts {
 public:
  void initialise(const std::string&) override {}
  void setListeners(platform::AdvertListeners) override {}
  void showBanner() override {}
  void loadInterstitial(const std::string& unit, bool) override { interstitials.push_back(unit); }
  void loadRewardedVideo(const std::string&, bool) override {}
  std::vector<std::string> interstitials;
};

// One engine and one host on a temporary data directory, on the virtual clock.
class HostFixture : public ::testing::Test {
 protected:
  ~HostFixture() override;

  // Makes the engine and the host and runs the start-up frame.
  void start(const std::filesystem::path& moduleDirectory = defaultModules());
  // Ends the run and starts again on the same data directory.
  void restart();
  void stop();
  // Runs the intro to its end: the title shows.
  void toTitle();
  // From the second run on, the new-game panel lies over the level select: closes it.
  void closeNewGamePanel();
  // Starts and chooses level n from its set page, page 1 holding it.
  void chooseLevel(int n, const std::filesystem::path& moduleDirectory = defaultModules());
  static std::filesystem::path defaultModules();

  engine::DisplayObject* find(const std::string& path) const;
  // Presses and releases at the middle of the named object; false when absent.
  bool tap(const std::string& path);
  void tapAt(engine::Point stagePoint);
  // Records of the save file as on disk.
  amf3::ObjectPtr savedRecord() const;
  void writeSaveFile(const amf3::Object& record) const;

  ScratchDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<CountingStorage> storage_;
  std::shared_ptr<FakeAnalytics> analytics_;
  std::shared_ptr<FakeAdverts> adverts_;
  std::shared_ptr<HostShell> host_;
  // Set before start() to change the host's environment.
  std::function<void(HostEnvironment&)> configure_;
};

}  // namespace host::test
