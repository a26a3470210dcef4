/*
 * Converts sounds to one mono float rate, then sums the playing ones into the output buffer.
 * Playing a sound queues a voice that shares its samples; SDL's audio thread calls back to mix and
 * advance the voices. The mutex guards the voice list between that thread and callers, while the
 * sound table is touched outside the lock.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Interpolates linearly between neighbouring samples. Going from rate 2 to 4 gives step 0.5, so 3
// samples become 6; output 5 falls at 2.5, where both indices clamp to 2 and the last sample is
// held.
std::vector<float> resample(const std::vector<float>& samples, int fromRate, int toRate) {
  if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || samples.empty()) return samples;
  const double step = static_cast<double>(fromRate) / toRate;
  const auto count = static_cast<std::size_t>(std::ceil(samples.size() / step));
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    double at = i * step;
    auto lo = static_cast<std::size_t>(at);
    std::size_t hi = std::min(lo + 1, samples.size() - 1);
    lo = std::min(lo, samples.size() - 1);
    auto frac = static_cast<float>(at - static_cast<double>(lo));
    out[i] = samples[lo] + (samples[hi] - samples[lo]) * frac;
  }
  return out;
}

Mixer::Mixer() = default;

Mixer::~Mixer() { closeDevice(); }

bool Mixer::openDevice() {
  if (device_ != 0) return true;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Remembered so that closing shuts down the subsystem only if it was started here.
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &Mixer::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::closeDevice() {
  if (device_ != 0) {
    // Closing waits for a running callback, so none can use the mixer afterwards.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
}

void Mixer::registerSound(const std::string& name, engine::SoundData data) {
  auto samples = std::make_shared<const std::vector<float>>(
      resample(data.samples, data.sampleRate, kSampleRate));
  // Voices already playing keep the replaced samples alive through their shared pointer.
  sounds_[name] = std::move(samples);
}

bool Mixer::hasSound(const std::string& name) const { return sounds_.count(name) != 0; }

void Mixer::play(const std::string& name, double volume) {
  // Recorded even when the name is unknown or the volume is zero.
  played_.push_back(name);
  auto it = sounds_.find(name);
  if (it == sounds_.end() || it->second->empty()) return;
  float gain = static_cast<float>(std::clamp(volume, 0.0, 1.0));
  if (gain <= 0) return;
  std::lock_guard lock(mutex_);
  // Without a device nothing drains the voices; the oldest give way.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(Voice{it->second, 0, gain});
}

void Mixer::stopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

std::size_t Mixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::mix(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    const std::vector<float>& s = *voice.samples;
    // Cannot underflow: empty sounds are never queued and finished voices are erased below.
    std::size_t n = std::min(frames, s.size() - voice.position);
    for (std::size_t i = 0; i < n; ++i) out[i] += s[voice.position + i] * voice.volume;
    voice.position += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position >= v.samples->size(); });
  // Clamped after summing, so 0.8 plus 0.7 becomes 1.0.
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::callback(void* self, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<float*>(stream);
  std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float);
  // Mixing adds to the buffer, so it must start silent.
  std::fill(out, out + frames, 0.0f);
  static_cast<Mixer*>(self)->mix(out, frames);
}

}  // namespace platform
