#include "levels/level41/level41_sounds.h"

#include <cmath>
#include <cstdint>

#include "level_runtime/sound_synth.h"

namespace level41 {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// Filtered noise under an envelope: stone and wood scraping.
engine::SoundData scrape(int ms, double brightness, double level, std::uint32_t seed) {
  engine::SoundData out;
  out.sampleRate = kRate;
  out.samples.resize(static_cast<std::size_t>(kRate) * static_cast<std::size_t>(ms) / 1000);
  double low = 0;
  std::uint32_t noise = seed;
  const double n = static_cast<double>(out.samples.size());
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    low += brightness * (white - low);
    double k = static_cast<double>(i) / n;
    double env = std::sin(3.14159265 * k) * (0.7 + 0.3 * std::sin(kTau * 9 * k));
    out.samples[i] = static_cast<float>(level * env * low * 3);
  }
  return out;
}

// Appends b after a, overlapping by `overlap` samples.
engine::SoundData join(engine::SoundData a, const engine::SoundData& b, std::size_t overlap = 0) {
  std::size_t start = a.samples.size() > overlap ? a.samples.size() - overlap : 0;
  a.samples.resize(std::max(a.samples.size(), start + b.samples.size()), 0.0f);
  for (std::size_t i = 0; i < b.samples.size(); ++i) a.samples[start + i] += b.samples[i];
  return a;
}

}  // namespace

std::vector<level_runtime::SoundDef> sounds() {
  namespace synth = level_runtime::synth;
  std::vector<level_runtime::SoundDef> all = synth::standardSounds("click1");
  // A wheel or button: a short wooden click with a faint knock under it.
  all.push_back({"Dunmarrow _click",
                 [] { return join(synth::click(25), synth::tone(420, 60, 40, 0.3), 500); }});
  // A stone panel sliding open.
  all.push_back({"Dunmarrow _sliding", [] { return scrape(650, 0.08, 0.5, 91); }});
  // A drawer pulled out: a brighter scrape ending in a knock.
  all.push_back({"Dunmarrow _draw",
                 [] { return join(scrape(380, 0.2, 0.45, 17), synth::tone(180, 120, 30, 0.5)); }});
  // Pages: three quick rustles.
  all.push_back({"Dunmarrow _book", [] {
                   engine::SoundData book = scrape(90, 0.5, 0.35, 5);
                   book = join(book, scrape(90, 0.5, 0.3, 6), 20);
                   return join(book, scrape(120, 0.45, 0.25, 7), 20);
                 }});
  // A heavy door: a low creak over a rumble.
  all.push_back({"dooropen", [] {
                   return join(scrape(900, 0.03, 0.6, 333), synth::sweep(110, 70, 900, 0.3),
                               static_cast<std::size_t>(kRate) * 900 / 1000);
                 }});
  return all;
}

}  // namespace level41
