/*
 * Walks the level's text table row by row for gaps and untranslated entries, then looks up the
 * hint and skip keys by name, with no engine or level started.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/localized_text_clip.h"
#include "levels/level41/level41_strings.h"

namespace {

TEST(Level41Texts, EveryTextHasAllTwentyLanguages) {
  ASSERT_FALSE(level41::texts().empty());
  for (const engine::TextRow& row : level41::texts()) {
    for (std::size_t i = 0; i < engine::kLanguageCount; ++i) {
      // Fatal, because the next check builds a std::string from this pointer, which is undefined
      // for null.
      ASSERT_NE(row.text[i], nullptr) << row.key << " " << engine::kLanguageLabels[i];
      EXPECT_FALSE(std::string(row.text[i]).empty())
          << row.key << " has no " << engine::kLanguageLabels[i] << " text";
    }
    // A text left in English is a missing translation (numbers alone aside).
    for (std::size_t i = 1; i < engine::kLanguageCount; ++i)
      EXPECT_STRNE(row.text[i], row.text[0]) << row.key << " " << engine::kLanguageLabels[i];
  }
}

TEST(Level41Texts, EveryHintOfTheLevelHasItsText) {
  for (const char* key :
       {"hint_zoom3", "hint_zoom4", "hint_zoom5", "hint_zoom7", "hint_zoom9", "hint_zoom10",
        "hint_zoom11", "hint_zoom14", "hint_zoom16", "hint_zoom17", "hint_zoom20", "hint_zoom23",
        "hint_zoom24", "hint_zoom25", "hint_zoom27", "hint_zoom29", "hint_zoom30", "skip"}) {
    const engine::Translations& t = level41::text(key);
    // An English text equal to its key counts as a failed lookup; the std::string makes this
    // compare characters, not pointers.
    EXPECT_NE(std::string(t[0]), key) << key << " is missing from the table";
  }
}

}  // namespace
