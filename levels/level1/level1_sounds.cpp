#include "levels/level1/level1_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace level1 {

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

std::vector<float> silence(int ms) { return std::vector<float>(kRate * ms / 1000, 0.0f); }

// Adds a sine partial starting at `startMs` with a quick attack and an
// exponential decay.
void addPartial(std::vector<float>& out, int startMs, double hz, double level, double decay) {
  const std::size_t start = static_cast<std::size_t>(kRate) * startMs / 1000;
  for (std::size_t i = start; i < out.size(); ++i) {
    double t = static_cast<double>(i - start) / kRate;
    double attack = std::min(1.0, t / 0.004);
    out[i] += static_cast<float>(level * attack * std::exp(-decay * t) * std::sin(kTau * hz * t));
  }
}

void normalise(std::vector<float>& out, double peak) {
  float top = 0;
  for (float s : out) top = std::max(top, std::abs(s));
  if (top <= 0) return;
  const float k = static_cast<float>(peak / top);
  for (float& s : out) s *= k;
}

}  // namespace

engine::SoundData pickupChime() {
  // Three rising bell notes, each with a soft octave above.
  std::vector<float> out = silence(520);
  const double notes[] = {880.0, 1174.7, 1568.0};
  for (int i = 0; i < 3; ++i) {
    addPartial(out, i * 70, notes[i], 0.5, 9);
    addPartial(out, i * 70, notes[i] * 2.01, 0.18, 14);
  }
  normalise(out, 0.7);
  return {kRate, std::move(out)};
}

engine::SoundData navigationSwish() {
  // Band-limited noise that swells and fades, with a faint falling tone.
  std::vector<float> out = silence(180);
  std::uint32_t seed = 0x1234567u;
  double low = 0, band = 0;
  const std::size_t n = out.size();
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    // A simple state-variable filter whose centre falls during the sound.
    double t = static_cast<double>(i) / n;
    double f = 2 * std::sin(3.14159265 * (2200 - 1400 * t) / kRate);
    low += f * band;
    double high = noise - low - 0.6 * band;
    band += f * high;
    double envelope = std::sin(3.14159265 * t) * std::sin(3.14159265 * t);
    double tone = 0.15 * std::sin(kTau * (520 - 200 * t) * i / kRate);
    out[i] = static_cast<float>(envelope * (band * 0.9 + tone));
  }
  normalise(out, 0.45);
  return {kRate, std::move(out)};
}

std::vector<level_runtime::SoundDef> sounds() {
  return {{"itemcollect", pickupChime}, {"arrowsnd", navigationSwish}};
}

}  // namespace level1
