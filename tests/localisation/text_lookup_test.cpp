/*
 * Tests how a key is turned into a row of translations, for the host's and the runtime's tables
 * through the functions held in TextTable, and for a level's own rows through levelText. Known
 * keys must give their own row, and unknown ones a made-up row that shows the key and stays at a
 * fixed address. Lookups of unknown keys write to stderr, so they are wrapped in gtest's capture,
 * which must be ended before it is started again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/localized_text_clip.h"
#include "level_runtime/strings/runtime_strings.h"
#include "tests/localisation/text_tables.h"

namespace localisation_test {
namespace {

class TextLookup : public testing::TestWithParam<TextTable> {};

// Compares the texts and not the rows' addresses, because table.rows holds copies of the rows that
// the lookup returns.
TEST_P(TextLookup, EveryKeyFindsItsOwnRow) {
  const TextTable& table = GetParam();
  for (const Row& row : table.rows) {
    EXPECT_TRUE(table.hasText(row.key)) << row.key;
    const engine::Translations& found = table.text(row.key);
    for (int lang = 0; lang < engine::kLanguageCount; ++lang) {
      EXPECT_STREQ(found[lang], row.text[lang]) << row.key;
    }
  }
}

// Keys often arrive as views into longer names; the lookup must use the
// view's length, not read on to the end of the underlying buffer.
TEST_P(TextLookup, KeyIsTheViewNotTheBufferBehindIt) {
  const TextTable& table = GetParam();
  const std::string& key = table.rows.front().key;
  // The view ends where "_extra" begins. A lookup that treated its data as a C string would search
  // for the longer name and miss the row.
  const std::string longer = key + "_extra";
  const std::string_view view(longer.data(), key.size());
  EXPECT_TRUE(table.hasText(view));
  EXPECT_STREQ(table.text(view)[0], table.rows.front().text[0]);
  // Neither a key with a tail nor one short of its last character may match, so comparing prefixes
  // is not enough.
  EXPECT_FALSE(table.hasText(longer));
  EXPECT_FALSE(table.hasText(std::string_view(key.data(), key.size() - 1)));
}

TEST_P(TextLookup, UnknownKeyShowsTheKeyInEveryLanguageAndIsReportedOnce) {
  const TextTable& table = GetParam();
  // The table's name is part of the key, so the runs for the two tables ask for different keys.
  const std::string key = "no_such_text_" + table.name;
  EXPECT_FALSE(table.hasText(key));

  // The capture spans both lookups, so the single newline counted below shows that the second one
  // reported nothing.
  testing::internal::CaptureStderr();
  const engine::Translations& first = table.text(key);
  const engine::Translations& again = table.text(key);
  const std::string reported = testing::internal::GetCapturedStderr();

  for (const char* entry : first) EXPECT_STREQ(entry, key.c_str());
  EXPECT_EQ(&first, &again) << "clips keep the pointers, so the row must stay put";
  EXPECT_NE(reported.find(key), std::string::npos) << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
}

TEST_P(TextLookup, UnknownKeyRowOutlivesTheCallersString) {
  const TextTable& table = GetParam();
  const engine::Translations* row = nullptr;
  {
    // The two paddings are 16 characters, which the substr below cuts off again. The key is thus a
    // view with no terminator at its end, and the row has to make its own terminated copy.
    std::string buffer = "gone_after_this_scope_" + table.name + "_padding_padding";
    testing::internal::CaptureStderr();
    row = &table.text(std::string_view(buffer).substr(0, buffer.size() - 16));
    testing::internal::GetCapturedStderr();
    // Overwriting the buffer at the same length makes a row that still pointed into it show x's,
    // where freed memory might by chance still hold the right text.
    buffer.assign(buffer.size(), 'x');
  }
  const std::string expected = "gone_after_this_scope_" + table.name;
  for (const char* entry : *row) EXPECT_STREQ(entry, expected.c_str());
  EXPECT_FALSE(table.hasText(expected)) << "a made-up row is not a real text";
}

TEST_P(TextLookup, EmptyKeyIsUnknownAndHarmless) {
  const TextTable& table = GetParam();
  EXPECT_FALSE(table.hasText(""));
  testing::internal::CaptureStderr();
  const engine::Translations& row = table.text("");
  testing::internal::GetCapturedStderr();
  for (const char* entry : row) EXPECT_STREQ(entry, "");
}

// A level's own rows come first, the runtime's table serves every other key,
// and a key in neither shows itself like any unknown key.
TEST(LevelTextLookup, OwnRowsFirstThenTheRuntimesTable) {
  // The first runtime key is given to the level as well, to set up a clash; the last one is left
  // out of the level's rows, so the two must differ.
  const std::string runtimeKey = runtimeTable().rows.front().key;
  engine::Translations own{};
  own.fill("own");
  const level_runtime::TextRow rows[] = {{"level_only", own}, {runtimeKey.c_str(), own}};

  // These comparisons are by address: the lookup has to return the row itself and not an equal
  // copy.
  EXPECT_EQ(&level_runtime::levelText(rows, "level_only"), &rows[0].text);
  EXPECT_EQ(&level_runtime::levelText(rows, runtimeKey), &rows[1].text)
      << "the level's row hides the runtime's of the same key";
  EXPECT_EQ(&level_runtime::levelText({}, runtimeKey), &level_runtime::text(runtimeKey));
  const std::string other = runtimeTable().rows.back().key;
  EXPECT_EQ(&level_runtime::levelText(rows, other), &level_runtime::text(other));

  testing::internal::CaptureStderr();
  const engine::Translations& unknown = level_runtime::levelText(rows, "in_no_table");
  testing::internal::GetCapturedStderr();
  for (const char* entry : unknown) EXPECT_STREQ(entry, "in_no_table");
}

INSTANTIATE_TEST_SUITE_P(Tables, TextLookup, testing::Values(hostTable(), runtimeTable()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace localisation_test
