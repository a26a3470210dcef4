#pragma once

#include <string>
#include <vector>

namespace engine {

// Named sound effects: mono samples in [-1, 1] at a sample rate.
struct SoundData {
  int sampleRate = 44100;
  std::vector<float> samples;
};

// Where sounds play. The platform mixes them to the audio device; headless runs
// record what was asked. The default sink plays nothing.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void registerSound(const std::string& name, SoundData data) = 0;
  virtual bool hasSound(const std::string& name) const = 0;
  // Plays once from the start at volume 0..1; unknown names play nothing.
  virtual void play(const std::string& name, double volume) = 0;
  virtual void stopAll() = 0;
};

class NullAudio : public AudioSink {
 public:
  void registerSound(const std::string&, SoundData) override {}
  bool hasSound(const std::string&) const override { return false; }
  void play(const std::string&, double) override {}
  void stopAll() override {}
};

}  // namespace engine
