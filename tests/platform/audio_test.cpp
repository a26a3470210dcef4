/*
 * Tests the mixer with no audio device by calling mix() directly and reading the samples it leaves
 * in a buffer, then checks the synthesised effects as plain data. Most sounds here hold one
 * constant value, so an expected output sample is just the sum of value times volume over the
 * voices still playing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio.h"
#include "platform/synth.h"

namespace platform {
namespace {

engine::SoundData constant(float value, std::size_t samples, int rate = Mixer::kSampleRate) {
  engine::SoundData data;
  data.sampleRate = rate;
  data.samples.assign(samples, value);
  return data;
}

// The record lists requests, not sounds heard, so "door" appears in it although it starts no
// voice.
TEST(Mixer, RecordsEveryPlayRequestInOrderKnownOrNot) {
  Mixer mixer;
  EXPECT_FALSE(mixer.hasDevice());
  mixer.registerSound("click", constant(0.5f, 10));
  EXPECT_TRUE(mixer.hasSound("click"));
  EXPECT_FALSE(mixer.hasSound("door"));
  mixer.play("click", 1);
  mixer.play("door", 1);
  mixer.play("click", 0.3);
  EXPECT_EQ(mixer.played(), (std::vector<std::string>{"click", "door", "click"}));
  EXPECT_EQ(mixer.activeVoices(), 2u);  // the unknown sound plays nothing
  mixer.clearPlayed();
  EXPECT_TRUE(mixer.played().empty());
}

// Sound b ends after index 1 and a after index 3, so index 2 hears a alone, 0.5 x 0.5, and index 4
// hears nothing.
TEST(Mixer, MixesVoicesAtTheirVolumeAndClamps) {
  Mixer mixer;
  mixer.registerSound("a", constant(0.5f, 4));
  mixer.registerSound("b", constant(0.8f, 2));
  mixer.play("a", 0.5);
  mixer.play("b", 1.0);
  std::vector<float> out(6, 0.0f);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 0.25 + 0.8, clamped
  EXPECT_FLOAT_EQ(out[2], 0.25f);
  EXPECT_FLOAT_EQ(out[4], 0.0f);
  EXPECT_EQ(mixer.activeVoices(), 0u);  // both ended
}

// Only 10 of 1000 samples are mixed first, so both voices are still running when they are stopped.
TEST(Mixer, StopAllSilencesEveryVoice) {
  Mixer mixer;
  mixer.registerSound("long", constant(0.5f, 1000));
  mixer.play("long", 1);
  mixer.play("long", 1);
  std::vector<float> out(10, 0.0f);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[9], 1.0f);
  mixer.stopAll();
  EXPECT_EQ(mixer.activeVoices(), 0u);
  // Cleared so that samples left by the first mix cannot pass for new output.
  std::fill(out.begin(), out.end(), 0.0f);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_EQ(mixer.played().size(), 2u);
}

// Nothing is mixed here, so no voice ends by itself; the cap has to hold while the record still
// grows to 100.
TEST(Mixer, VoicesAreBoundedWithoutADevice) {
  Mixer mixer;
  mixer.registerSound("s", constant(0.1f, 100));
  for (int i = 0; i < 100; ++i) mixer.play("s", 1);
  EXPECT_EQ(mixer.activeVoices(), Mixer::kMaxVoices);
  EXPECT_EQ(mixer.played().size(), 100u);
}

// At half the rate, 100 samples last for 200 output samples: index 199 is the last one heard.
TEST(Mixer, SoundsAtOtherRatesAreResampled) {
  Mixer mixer;
  mixer.registerSound("half", constant(0.5f, 100, Mixer::kSampleRate / 2));
  mixer.play("half", 1);
  std::vector<float> out(400, 0.0f);
  mixer.mix(out.data(), out.size());
  EXPECT_FLOAT_EQ(out[199], 0.5f);
  EXPECT_FLOAT_EQ(out[200], 0.0f);
  // Doubling the rate puts the midpoint 0.5 between the two inputs, and the last input is held for
  // the final sample.
  EXPECT_EQ(resample({0.0f, 1.0f}, 1, 2), (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST(Synth, EffectsAreShortAudibleBoundedAndRepeatable) {
  auto effects = synth::standardEffects();
  ASSERT_GE(effects.size(), 6u);
  auto again = synth::standardEffects();
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const auto& [name, data] = effects[i];
    SCOPED_TRACE(name);
    EXPECT_EQ(data.sampleRate, 44100);
    EXPECT_GT(data.samples.size(), 100u);
    // At 44100 samples a second this keeps each effect under one second.
    EXPECT_LT(data.samples.size(), 44100u);
    float peak = 0;
    for (float s : data.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(std::abs(data.samples.back()), 0.01f);  // no click at the end
    EXPECT_EQ(data.samples, again[i].second.samples);
  }
}

}  // namespace
}  // namespace platform
