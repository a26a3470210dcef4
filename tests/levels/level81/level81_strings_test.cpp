// Level 81's texts: every one in all twenty languages, and every hint has one.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "level_runtime/level_controller.h"
#include "levels/level81/level81_sounds.h"
#include "levels/level81/level81_strings.h"
#include "levels/level81/scene_table.h"

namespace level81_test {
namespace {

TEST(Level81Texts, EveryTextHasAllTwentyLanguages) {
  for (const auto& row : level81::texts()) {
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < row.text.size(); ++i) {
      ASSERT_NE(row.text[i], nullptr) << row.key << " " << engine::kLanguageLabels[i];
      EXPECT_GT(std::strlen(row.text[i]), 0u) << row.key << " " << engine::kLanguageLabels[i];
      distinct.insert(row.text[i]);
    }
    // Translated, not copied: the twenty languages read differently.
    EXPECT_GE(distinct.size(), 17u) << row.key;
  }
}

TEST(Level81Texts, EveryHintIconOfTheScenesHasItsText) {
  std::set<int> numbers;
  for (const auto& scene : level81::sceneTable())
    for (const auto& hint : scene.hints) {
      EXPECT_TRUE(numbers.insert(hint.number).second) << "hint" << hint.number << " twice";
      EXPECT_STRNE(level81::text(level81::hintKey(hint.number))[0],
                   level81::hintKey(hint.number).c_str());
    }
  EXPECT_EQ(numbers.size(), 18u);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 18);
}

TEST(Level81Sounds, EveryEffectIsMadeAndAudible) {
  std::set<std::string> names;
  for (const auto& s : level81::sounds()) {
    names.insert(s.name);
    float peak = 0;
    for (float v : s.data.samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(s.data.samples.size(), 100u) << s.name;
    EXPECT_GT(peak, 0.1f) << s.name;
    EXPECT_LE(peak, 1.0f) << s.name;
  }
  for (const char* n : {"arrowsnd", "itemcollect", "click", "slide", "dopen", "copen", "door_open"})
    EXPECT_EQ(names.count(n), 1u) << n;
}

}  // namespace
}  // namespace level81_test
