/*
 * Computes seven short sound effects as sample arrays from sines and noise. Each effect takes a
 * zeroed buffer from silence(), fills it using the time of each sample, scales it with normalise()
 * and finishes with fadeEdges(). The fade comes last and only lowers samples, so the peak given to
 * normalise() remains an upper bound. Effects share no state, and those with noise start their own
 * generator, so the order in which they are made does not change them.
 */
#include "platform/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform::synth {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

engine::SoundData silence(double seconds) {
  engine::SoundData data;
  data.sampleRate = kRate;
  data.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
  return data;
}

double timeAt(std::size_t i) { return static_cast<double>(i) / kRate; }

// Short linear fade at both ends so no effect starts or stops with a click.
void fadeEdges(engine::SoundData& data, double seconds = 0.003) {
  // At most half the samples, so the two ramps cannot overlap. The default 0.003 s gives 132
  // samples; an empty buffer gives none, and the division by n is never reached.
  auto n = std::min(data.samples.size() / 2, static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < n; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(n);
    data.samples[i] *= g;
    data.samples[data.samples.size() - 1 - i] *= g;
  }
}

void normalise(engine::SoundData& data, float peak) {
  float top = 0;
  for (float s : data.samples) top = std::max(top, std::abs(s));
  // Pure silence has no peak to scale from, and going on would divide zero by zero.
  if (top <= 0) return;
  for (float& s : data.samples) s *= peak / top;
}

// Fixed-seed noise: the same effect on every start.
class Noise {
 public:
  float next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Takes 24 bits from the upper part of the state, as the low bits of such a generator repeat
    // soonest. The values 0 to 16777215 divided by 8388608, less 1, lie in [-1, 1).
    return static_cast<float>((state_ >> 40) & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
  }

 private:
  std::uint64_t state_ = 0x5eed5eedULL;
};

}  // namespace

engine::SoundData click() {
  engine::SoundData d = silence(0.04);
  Noise noise;
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    double t = timeAt(i);
    double env = std::exp(-t * 180);
    d.samples[i] =
        static_cast<float>(env * (0.6 * std::sin(kTwoPi * 2200 * t) + 0.4 * noise.next()));
  }
  normalise(d, 0.7f);
  // The default 3 ms fade would swallow much of the attack, since the envelope is already down to
  // about 0.58 by then.
  fadeEdges(d, 0.0005);
  return d;
}

engine::SoundData chime() {
  engine::SoundData d = silence(0.8);
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    double t = timeAt(i);
    // The second note counts time from its own start, so its sine begins at zero and enters
    // without a jump.
    double second =
        t > 0.12 ? std::exp(-(t - 0.12) * 5) * std::sin(kTwoPi * 1318.5 * (t - 0.12)) : 0;
    double first = std::exp(-t * 5) * std::sin(kTwoPi * 987.8 * t);
    double overtone = 0.3 * std::exp(-t * 9) * std::sin(kTwoPi * 2963.4 * t);
    d.samples[i] = static_cast<float>(first + second + overtone);
  }
  normalise(d, 0.6f);
  fadeEdges(d);
  return d;
}

engine::SoundData slide() {
  engine::SoundData d = silence(0.3);
  double phase = 0;
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    double t = timeAt(i);
    double frequency = 220 + 660 * (t / 0.3);
    // The phase is summed step by step because the frequency changes, from 220 towards 880 Hz.
    // Using frequency times t inside the sine would overshoot, reaching a pitch of 1540 Hz at the
    // end.
    phase += kTwoPi * frequency / kRate;
    double env = std::sin(std::numbers::pi * t / 0.3);
    d.samples[i] = static_cast<float>(env * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
  }
  normalise(d, 0.5f);
  fadeEdges(d);
  return d;
}

engine::SoundData whoosh() {
  engine::SoundData d = silence(0.45);
  Noise noise;
  double low = 0;
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    double t = timeAt(i);
    // A one-pole low-pass whose opening follows the swell.
    double env = std::sin(std::numbers::pi * t / 0.45);
    double cutoff = 0.02 + 0.2 * env;
    low += cutoff * (noise.next() - low);
    d.samples[i] = static_cast<float>(env * env * low);
  }
  normalise(d, 0.5f);
  fadeEdges(d);
  return d;
}

engine::SoundData thud() {
  engine::SoundData d = silence(0.3);
  Noise noise;
  double phase = 0;
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    double t = timeAt(i);
    // The pitch drops from 145 Hz towards 55 Hz and is near 59.5 Hz after 0.1 s.
    double frequency = 55 + 90 * std::exp(-t * 30);
    phase += kTwoPi * frequency / kRate;
    double body = std::exp(-t * 14) * std::sin(phase);
    double knock = std::exp(-t * 120) * noise.next() * 0.3;
    d.samples[i] = static_cast<float>(body + knock);
  }
  normalise(d, 0.8f);
  fadeEdges(d);
  return d;
}

engine::SoundData sparkle() {
  engine::SoundData d = silence(0.6);
  constexpr double notes[] = {1568.0, 2093.0, 2637.0, 3136.0, 2637.0, 3520.0};
  constexpr double spacing = 0.07;
  for (std::size_t n = 0; n < std::size(notes); ++n) {
    auto start = static_cast<std::size_t>(n * spacing * kRate);
    // Each note rings on to the end of the buffer, so later notes are added to the tails of
    // earlier ones.
    for (std::size_t i = start; i < d.samples.size(); ++i) {
      double t = timeAt(i - start);
      d.samples[i] += static_cast<float>(std::exp(-t * 14) * std::sin(kTwoPi * notes[n] * t));
    }
  }
  normalise(d, 0.5f);
  fadeEdges(d);
  return d;
}

engine::SoundData buzz() {
  engine::SoundData d = silence(0.25);
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    double t = timeAt(i);
    double square = std::sin(kTwoPi * 140 * t) >= 0 ? 1.0 : -1.0;
    // Full level up to 0.2 s, then a straight line down to zero at 0.25 s, passing one half at
    // 0.225 s.
    double env = t < 0.2 ? 1.0 : 1.0 - (t - 0.2) / 0.05;
    d.samples[i] = static_cast<float>(env * (0.6 * square + 0.4 * std::sin(kTwoPi * 210 * t)));
  }
  normalise(d, 0.35f);
  fadeEdges(d);
  return d;
}

std::vector<std::pair<std::string, engine::SoundData>> standardEffects() {
  return {{"click", click()}, {"chime", chime()},     {"slide", slide()}, {"whoosh", whoosh()},
          {"thud", thud()},   {"sparkle", sparkle()}, {"buzz", buzz()}};
}

}  // namespace platform::synth
