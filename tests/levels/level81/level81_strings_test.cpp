// Level 81's texts: every one in all twenty languages, and every hint has one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>

#include "level_runtime/level_controller.h"
#include "levels/level81/item_table.h"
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

// A hint calls what the player holds by the name the inventory shows on it:
// the loaf from the oven is "Dough" and both cups are "Cup".
TEST(Level81Texts, HintsCallTheItemsByTheirInventoryNames) {
  const auto& names = level81::strInventoryObject();
  EXPECT_EQ(names[20], "Dough");
  EXPECT_EQ(names[24], "Cup");
  EXPECT_EQ(names[25], "Cup");
  for (const auto& row : level81::texts()) {
    std::string english = row.text[0];
    for (char& ch : english) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* other : {"bread", "loaf", "mug"})
      EXPECT_EQ(english.find(other), std::string::npos) << row.key << ": " << row.text[0];
  }
  EXPECT_NE(std::string(level81::text("hint3")[0]).find("dough"), std::string::npos);
  EXPECT_NE(std::string(level81::text("hint14")[0]).find("dough"), std::string::npos);
}

TEST(Level81Sounds, EveryEffectIsMadeAndAudible) {
  std::set<std::string> names;
  for (const auto& s : level81::sounds()) {
    names.insert(s.name);
    const engine::SoundData data = s.make();
    float peak = 0;
    for (float v : data.samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(data.samples.size(), 100u) << s.name;
    EXPECT_GT(peak, 0.1f) << s.name;
    EXPECT_LE(peak, 1.0f) << s.name;
  }
  for (const char* n : {"arrowsnd", "itemcollect", "click", "slide", "dopen", "copen", "door_open"})
    EXPECT_EQ(names.count(n), 1u) << n;
}

}  // namespace
}  // namespace level81_test
