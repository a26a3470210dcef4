/*
 * Keeps an in-memory log in place of sound output: registrations and play requests are appended to
 * public lists, which the queries search and a caller may read or clear.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace level_test {

// Sounds asked for, by name.
class RecordingAudio : public engine::AudioSink {
 public:
  void registerSound(const std::string& name, engine::SoundData data) override {
    known.push_back(name);
    // Pushed together with the name, so lengths[i] is the sample count of known[i]; registering a
    // name twice adds a second pair.
    lengths.push_back(data.samples.size());
  }
  bool hasSound(const std::string& name) const override {
    return std::find(known.begin(), known.end(), name) != known.end();
  }
  // Logs the name even if it was not registered.
  void play(const std::string& name, double) override { played.push_back(name); }
  void stopAll() override {}
  int plays(const std::string& name) const {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }
  std::vector<std::string> known;
  std::vector<std::size_t> lengths;
  std::vector<std::string> played;
};

}  // namespace level_test
