/*
 * Computes short mono effects sample by sample at one common rate, so that results can be joined
 * end to end. The list of standard sounds holds functions, so nothing is computed until one of
 * them is called.
 */
#include "level_runtime/sound_synth.h"

#include <cmath>

namespace level_runtime::synth {

namespace {
constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// Multiplies before dividing and rounds down: 35 ms give 771 samples. A negative time would become
// a huge count.
std::size_t samplesFor(int ms) {
  return static_cast<std::size_t>(kRate) * static_cast<std::size_t>(ms) / 1000;
}
}  // namespace

engine::SoundData tone(double hz, int ms, double decay, double level) {
  engine::SoundData out;
  out.sampleRate = kRate;
  out.samples.resize(samplesFor(ms));
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The second factor rises from 0 to 1 in the first 2.5 ms, so the note does not start with a
    // jump.
    double env = std::exp(-decay * t) * std::min(1.0, t * 400);
    double v = std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t);
    // The partials add up to at most 1.3; the division keeps the result within the level.
    out.samples[i] = static_cast<float>(level * env * v / 1.3);
  }
  return out;
}

engine::SoundData sweep(double fromHz, double toHz, int ms, double level) {
  engine::SoundData out;
  out.sampleRate = kRate;
  out.samples.resize(samplesFor(ms));
  double phase = 0;
  double n = static_cast<double>(out.samples.size());
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    double k = static_cast<double>(i) / n;
    // The phase is summed step by step, so the wave stays continuous while its frequency changes.
    phase += kTau * (fromHz + (toHz - fromHz) * k) / kRate;
    double env = std::sin(3.14159265 * k);
    out.samples[i] = static_cast<float>(level * env * std::sin(phase));
  }
  return out;
}

engine::SoundData click(int ms) {
  engine::SoundData out;
  out.sampleRate = kRate;
  out.samples.resize(samplesFor(ms));
  std::uint32_t noise = 22222;
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits, scaled to -1 up to just below 1. The fixed seed makes every click alike.
    double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    double t = static_cast<double>(i) / kRate;
    out.samples[i] = static_cast<float>(0.6 * white * std::exp(-t * 180));
  }
  return out;
}

engine::SoundData chime(double firstHz, double secondHz, int msEach) {
  engine::SoundData a = tone(firstHz, msEach, 10, 0.45);
  // The second note lasts twice as long: 120 ms each gives 360 ms in all.
  engine::SoundData b = tone(secondHz, msEach * 2, 8, 0.45);
  a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
  return a;
}

std::vector<SoundDef> standardSounds(const std::string& navigationSound) {
  std::vector<SoundDef> sounds;
  sounds.push_back({"itemcollect", [] { return chime(784, 1175); }});
  if (navigationSound == "arrowsnd")
    sounds.push_back({navigationSound, [] { return sweep(500, 900, 110); }});
  else
    sounds.push_back({navigationSound, [] { return click(35); }});
  return sounds;
}

}  // namespace level_runtime::synth
