/*
 * Synthesises the level's sound effects in code. Sliding and creaking sounds start as filtered
 * noise from `scrape`, `addTone` mixes decaying sine tones into the buffer, and `normalise` comes
 * last because the mixing changes the peak. `sounds` pairs names with functions, so samples are
 * computed when a sound is requested and not while the list is built.
 */
#include "levels/level81/level81_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "level_runtime/sound_synth.h"

namespace level81 {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;
constexpr double kPi = 3.14159265358979;

// Filtered noise whose band centre moves from `fromHz` to `toHz`, shaped by a
// rise and a fall: wood sliding, a door swinging.
engine::SoundData scrape(int ms, double fromHz, double toHz, double level, std::uint32_t seed) {
  engine::SoundData out;
  out.sampleRate = kRate;
  // Length in samples, rounded down: 420 ms gives 22050 * 420 / 1000 = 9261.
  out.samples.resize(static_cast<std::size_t>(kRate) * static_cast<std::size_t>(ms) / 1000);
  double low = 0, band = 0;
  const double n = static_cast<double>(out.samples.size());
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    // A linear congruential step on 32 bits; the wrap-around is intended, and a fixed seed repeats
    // the same noise.
    seed = seed * 1664525u + 1013904223u;
    // Dropping the weak low 8 bits leaves 24, which maps to the range from -1 up to just below 1.
    double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    double t = static_cast<double>(i) / n;
    // Tuning of a state-variable filter, recomputed per sample so the band glides; 900 Hz gives
    // about 0.256.
    double f = 2 * std::sin(kPi * (fromHz + (toHz - fromHz) * t) / kRate);
    low += f * band;
    double high = noise - low - 0.5 * band;
    band += f * high;
    // The half sine reaches zero at t = 1 / 1.15, about 0.87, leaving a silent tail.
    double envelope = std::sin(kPi * std::min(1.0, t * 1.15));
    out.samples[i] = static_cast<float>(level * envelope * band);
  }
  return out;
}

void addTone(engine::SoundData& s, double atSeconds, double hz, double level, double decay) {
  std::size_t start = static_cast<std::size_t>(atSeconds * kRate);
  // Adds to what is there and stops at the buffer's end, so a tone cannot lengthen the sound.
  for (std::size_t i = start; i < s.samples.size(); ++i) {
    double t = static_cast<double>(i - start) / kRate;
    s.samples[i] += static_cast<float>(level * std::exp(-decay * t) * std::sin(kTau * hz * t));
  }
}

void normalise(engine::SoundData& s, double peak) {
  float top = 0;
  for (float v : s.samples) top = std::max(top, std::abs(v));
  // A silent or empty buffer has no peak to divide by.
  if (top <= 0) return;
  float k = static_cast<float>(peak / top);
  for (float& v : s.samples) v *= k;
}

engine::SoundData clack() {
  // A dry tick with a short wooden knock under it.
  engine::SoundData s = level_runtime::synth::click(45);
  addTone(s, 0, 1900, 0.35, 90);
  addTone(s, 0, 420, 0.3, 60);
  normalise(s, 0.6);
  return s;
}

engine::SoundData creakOpen(int ms, double fromHz, double toHz, std::uint32_t seed) {
  engine::SoundData s = scrape(ms, fromHz, toHz, 0.5, seed);
  // The latch at the start.
  addTone(s, 0, 700, 0.25, 50);
  normalise(s, 0.55);
  return s;
}

engine::SoundData heavyDoor() {
  engine::SoundData s = scrape(900, 220, 90, 0.5, 0x51ed27u);
  addTone(s, 0, 140, 0.4, 6);
  addTone(s, 0.02, 900, 0.2, 40);
  normalise(s, 0.65);
  return s;
}

}  // namespace

std::vector<level_runtime::SoundDef> sounds() {
  std::vector<level_runtime::SoundDef> out = level_runtime::synth::standardSounds("arrowsnd");
  out.push_back({"click", clack});
  out.push_back({"slide", [] {
                   engine::SoundData slide = scrape(420, 900, 1600, 0.5, 0x2468aceu);
                   normalise(slide, 0.5);
                   return slide;
                 }});
  out.push_back({"dopen", [] { return creakOpen(520, 500, 1300, 0x1357bdfu); }});
  out.push_back({"copen", [] { return creakOpen(650, 320, 800, 0x9abcdefu); }});
  out.push_back({"door_open", heavyDoor});
  return out;
}

}  // namespace level81
