/*
 * Checks level 1's text table for gaps: every row filled in for every language, no key used twice,
 * and a row for every key that the item and scene tables refer to. The tables are read directly,
 * with no engine or game running.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levels/level1/item_table.h"
#include "levels/level1/level1_strings.h"
#include "levels/level1/scene_table.h"

namespace {

// Words that are spelt the same in English and in that language.
bool sameWordInLanguage(const std::string& english, const char* language) {
  // Holds pairs of word and language, so Hammer may stay as it is in Danish and German but still
  // fails in any other language.
  static const std::set<std::pair<std::string, std::string>> same = {{"Hammer", "danish"},
                                                                     {"Hammer", "german"}};
  return same.count({english, language}) != 0;
}

TEST(Level1Texts, EveryTextIsTranslatedIntoEveryLanguage) {
  for (const level_runtime::TextRow& row : level1::texts()) {
    const std::string english = row.text[0];
    EXPECT_FALSE(english.empty()) << row.key;
    for (std::size_t i = 1; i < engine::kLanguageCount; ++i) {
      const char* language = engine::kLanguageLabels[i];
      const char* text = row.text[i];
      // Stops here on null, because building a std::string from a null pointer is undefined.
      ASSERT_NE(text, nullptr) << row.key << " " << language;
      EXPECT_FALSE(std::string(text).empty()) << row.key << " " << language;
      if (english == text) {
        EXPECT_TRUE(sameWordInLanguage(english, language)) << row.key << " " << language;
      }
    }
  }
}

TEST(Level1Texts, KeysAreUnique) {
  // insert reports false in second for a key that is already there, which names the repeated row.
  std::set<std::string> keys;
  for (const level_runtime::TextRow& row : level1::texts())
    EXPECT_TRUE(keys.insert(row.key).second) << row.key;
}

TEST(Level1Texts, EveryItemAndHintHasItsText) {
  auto known = [](std::string_view key) {
    for (const level_runtime::TextRow& row : level1::texts())
      if (row.key == key) return true;
    return false;
  };
  for (const level1::ItemInfo& item : level1::itemTable())
    EXPECT_TRUE(known(item.textKey)) << item.name;
  // A set, so a hint used in several scenes counts once. Nineteen different whole numbers with 1
  // as the lowest and 19 as the highest leave no number out.
  std::set<int> hints;
  for (const level1::SceneSpec& s : level1::sceneTable())
    for (const level1::HintSpec& h : s.hints) {
      EXPECT_TRUE(known(h.textKey)) << s.label << " hint" << h.number;
      hints.insert(h.number);
    }
  // Nineteen hint icons, hint1 to hint19.
  EXPECT_EQ(hints.size(), 19u);
  EXPECT_EQ(*hints.begin(), 1);
  EXPECT_EQ(*hints.rbegin(), 19);
}

}  // namespace
