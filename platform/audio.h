#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace platform {

// Mixes named mono sounds to an SDL audio device at 44.1 kHz once one is
// opened. Without a device (headless runs) nothing is heard, but every request
// is still recorded, so tests and the scripted driver can check what played.
class Mixer : public engine::AudioSink {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr std::size_t kMaxVoices = 32;

  Mixer();
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default output device; false when there is none (the mixer then
  // keeps recording only).
  bool openDevice();
  void closeDevice();
  bool hasDevice() const { return device_ != 0; }

  void registerSound(const std::string& name, engine::SoundData data) override;
  bool hasSound(const std::string& name) const override;
  void play(const std::string& name, double volume) override;
  void stopAll() override;

  // Names asked to play, known or not, in order.
  const std::vector<std::string>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }
  std::size_t activeVoices() const;

  // Adds the next frames of every voice into out (mono, kSampleRate), clamped
  // to [-1, 1]; finished voices end. The device callback runs this.
  void mix(float* out, std::size_t frames);

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    std::size_t position = 0;
    float volume = 1;
  };
  static void callback(void* self, Uint8* stream, int bytes);

  std::map<std::string, std::shared_ptr<const std::vector<float>>> sounds_;
  std::vector<std::string> played_;
  mutable std::mutex mutex_;  // guards voices_ against the device thread
  std::vector<Voice> voices_;
  SDL_AudioDeviceID device_ = 0;
  bool ownsSubsystem_ = false;
};

// Resamples mono samples linearly to another rate.
std::vector<float> resample(const std::vector<float>& samples, int fromRate, int toRate);

}  // namespace platform
