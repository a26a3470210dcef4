/*
 * Takes the place of real audio output in tests: it makes no sound and appends what it is given to
 * public vectors for a test to read. known and lengths grow together, and so do played and
 * volumes, so one index describes one call.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace test_support {

// Sounds carried and asked for, by name.
class RecordingAudio : public engine::AudioSink {
 public:
  void registerSound(const std::string& name, engine::SoundData data) override {
    // A name registered twice is stored twice; the earlier entry stays.
    known.push_back(name);
    lengths.push_back(data.samples.size());
  }
  bool hasSound(const std::string& name) const override {
    return std::find(known.begin(), known.end(), name) != known.end();
  }
  void play(const std::string& name, double volume) override {
    played.push_back(name);
    volumes.push_back(volume);
  }
  void stopAll() override { ++stops; }
  int plays(const std::string& name) const {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }

  std::vector<std::string> known;
  std::vector<std::size_t> lengths;
  std::vector<std::string> played;
  std::vector<double> volumes;
  int stops = 0;
};

}  // namespace test_support
