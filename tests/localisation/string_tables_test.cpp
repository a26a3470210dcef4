/*
 * Checks the words themselves in the host's and the level runtime's string tables, where the
 * lookup functions are not under test. Each check is a parameterised test that runs once per
 * table, walks its rows and compares the language columns with fixed expectations or with the
 * English column. Texts are first decoded by codePoints, since scripts, Chinese forms and closing
 * question marks are told apart by code point and not by byte. Columns are found by index, so the
 * script list below must stay in the order of engine::kLanguageLabels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/localized_text_clip.h"
#include "tests/localisation/text_tables.h"

namespace localisation_test {
namespace {

// The loops over translations start at 1, which is right only while English is the first column;
// the script test pins this by matching the label of row 0.
constexpr int kEnglish = 0;

// Entries that may rightly read as the English does (a name, a number), as
// {key, language label}. Empty: every text is translated.
const std::set<std::pair<std::string, std::string>> kSameAsEnglish = {};

// Both ends are inclusive, so a single code point is written with first equal to last.
struct Range {
  char32_t first, last;
};
using Script = std::vector<Range>;

const Script kArabic = {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
const Script kGreek = {{0x0370, 0x03FF}, {0x1F00, 0x1FFF}};
const Script kCyrillic = {{0x0400, 0x04FF}};
const Script kHangul = {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7AF}};
const Script kKana = {{0x3040, 0x30FF}};
const Script kHan = {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}};
// The ranges above ASCII take in accented letters, and 0x1E00 to 0x1EFF holds the letters with
// stacked marks that Vietnamese needs.
const Script kLatinLetters = {{'A', 'Z'}, {'a', 'z'}, {0x00C0, 0x024F}, {0x1E00, 0x1EFF}};
// Kept apart from the wider Latin set because it is used as a ban: digits, spaces and punctuation
// lie outside it and stay allowed in a Greek or Japanese text.
const Script kAsciiLetters = {{'A', 'Z'}, {'a', 'z'}};

bool inScript(char32_t cp, const Script& script) {
  return std::any_of(script.begin(), script.end(),
                     [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}
// One matching code point is enough, and an empty text has none.
bool hasAny(const std::u32string& text, const Script& script) {
  return std::any_of(text.begin(), text.end(), [&](char32_t cp) { return inScript(cp, script); });
}

// What one language's texts must and must not contain. The lists hold pointers to the script
// constants above, so those have to live as long as the table does.
struct LanguageScript {
  const char* label;
  std::vector<const Script*> mustHaveOneOf;  // at least one code point of one of these
  std::vector<const Script*> mustNotHave;
};

// Latin-script languages must not show another script; the others must show
// their own and no ASCII letters, which would be English left untranslated.
const std::vector<const Script*> kForeignToLatin = {&kArabic, &kGreek, &kCyrillic,
                                                    &kHangul, &kKana,  &kHan};
// Row i describes language i. Japanese lists two scripts because a short text may be all kanji or
// all kana, and either one passes. The bans catch columns pasted into the wrong place, such as
// Hangul in the Japanese column or kana in a Chinese one. The Latin rows copy kForeignToLatin
// while this table is being initialised, so that list must stay defined above it.
const std::vector<LanguageScript> kScripts = {
    {"english", {&kLatinLetters}, kForeignToLatin},
    {"arabic", {&kArabic}, {&kAsciiLetters}},
    {"danish", {&kLatinLetters}, kForeignToLatin},
    {"french", {&kLatinLetters}, kForeignToLatin},
    {"german", {&kLatinLetters}, kForeignToLatin},
    {"greek", {&kGreek}, {&kAsciiLetters, &kCyrillic}},
    {"italian", {&kLatinLetters}, kForeignToLatin},
    {"japanese", {&kKana, &kHan}, {&kAsciiLetters, &kHangul}},
    {"korean", {&kHangul}, {&kAsciiLetters, &kKana}},
    {"malay", {&kLatinLetters}, kForeignToLatin},
    {"polish", {&kLatinLetters}, kForeignToLatin},
    {"portuguese", {&kLatinLetters}, kForeignToLatin},
    {"russian", {&kCyrillic}, {&kAsciiLetters, &kGreek}},
    {"spanish", {&kLatinLetters}, kForeignToLatin},
    {"swedish", {&kLatinLetters}, kForeignToLatin},
    {"turkish", {&kLatinLetters}, kForeignToLatin},
    {"vietnamese", {&kLatinLetters}, kForeignToLatin},
    {"Chinesesimplified", {&kHan}, {&kAsciiLetters, &kKana, &kHangul}},
    {"Chinesetraditional", {&kHan}, {&kAsciiLetters, &kKana, &kHangul}},
    {"dutch", {&kLatinLetters}, kForeignToLatin},
};

// Characters written differently in the two Chinese scripts, in pairs: a
// simplified text that shows a traditional form, or the reverse, has its
// columns mixed up.
const std::u32string kSimplifiedOnly =
    U"这关戏继选择语时间获币载视频网络连线击门开发问题请设读进过还图书馆园灯庄废弃谜礼备单么们"
    U"习样点乐为觉让赚钟条复隐离";
// The test looks only for membership, so a character that is also correct in the other script must
// not be added to either list: its mere presence would fail a good text.
const std::u32string kTraditionalOnly =
    U"這關戲繼選擇語時間獲幣載視頻網絡連線擊門開發問題請設讀進過還圖書館園燈莊廢棄謎禮備單麼們"
    U"習樣點樂為覺讓賺鐘條復隱離";

// Collects the runs of ASCII digits in order of appearance, as strings, so leading zeros count.
// "Levels 1-20" gives {"1", "20"} and "1,000" gives {"1", "000"}. The bytes of multi-byte UTF-8
// characters are never ASCII digits, so the text need not be decoded first.
std::vector<std::string> numbersIn(std::string_view text) {
  std::vector<std::string> numbers;
  std::string current;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      current += c;
    } else if (!current.empty()) {
      // The exchange hands over the finished run and leaves an empty one for the next digits.
      numbers.push_back(std::exchange(current, {}));
    }
  }
  // A number at the very end of the text has no following character to close it.
  if (!current.empty()) numbers.push_back(current);
  return numbers;
}

// Looks at the last code point alone, so a mark followed by a space or a closing quote does not
// count.
bool endsAsQuestion(const std::u32string& text) {
  if (text.empty()) return false;
  const char32_t last = text.back();
  // Greek asks with ';' (or its own question mark), Arabic with '؟'.
  return last == U'?' || last == U'？' || last == U'؟' || last == U';' || last == 0x037E;
}

class StringTable : public testing::TestWithParam<TextTable> {};

// The required keys are checked in one direction: a row that is not on the list is accepted. A row
// whose key was null arrives here as an empty key, because copyRows turns it into one.
TEST_P(StringTable, KeysAreUniqueAndEveryExpectedKeyHasARow) {
  const TextTable& table = GetParam();
  std::set<std::string> keys;
  for (const Row& row : table.rows) {
    EXPECT_FALSE(row.key.empty());
    // insert reports false in its second member when the key was there already.
    EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
  }
  for (const std::string& key : table.requiredKeys) {
    EXPECT_TRUE(keys.count(key)) << "no row for " << key;
  }
}

TEST_P(StringTable, EveryEntryIsNonEmptyValidUtf8WithoutStraySpace) {
  for (const Row& row : GetParam().rows) {
    for (int lang = 0; lang < engine::kLanguageCount; ++lang) {
      SCOPED_TRACE(row.key + " / " + engine::kLanguageLabels[lang]);
      const char* entry = row.text[lang];
      // This and the emptiness check are assertions that end the test, because building a view
      // from null or calling front() on an empty view is undefined. The checks after them only
      // record a failure, so one run can list several bad texts.
      ASSERT_NE(entry, nullptr);
      const std::string_view text(entry);
      ASSERT_FALSE(text.empty());
      EXPECT_TRUE(codePoints(text).has_value()) << "not UTF-8";
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
      EXPECT_EQ(text.find("  "), std::string_view::npos);
    }
  }
}

// Compares whole texts byte for byte, so a translation that keeps a few English words passes here;
// for the non-Latin languages the ban on ASCII letters catches those.
TEST_P(StringTable, NoLanguageIsLeftInEnglish) {
  for (const Row& row : GetParam().rows) {
    for (int lang = 1; lang < engine::kLanguageCount; ++lang) {
      // An exemption holds for one key in one language, so the same key is still checked in the
      // others.
      if (kSameAsEnglish.count({row.key, engine::kLanguageLabels[lang]})) continue;
      EXPECT_STRNE(row.text[lang], row.text[kEnglish])
          << row.key << " / " << engine::kLanguageLabels[lang];
    }
  }
}

TEST_P(StringTable, EachLanguageIsWrittenInItsOwnScript) {
  // The size is asserted before kScripts is indexed by language, and the label inside the loop, so
  // a language added or moved in the engine stops the test instead of being judged by another
  // language's rules.
  ASSERT_EQ(kScripts.size(), std::size_t{engine::kLanguageCount});
  for (const Row& row : GetParam().rows) {
    for (int lang = 0; lang < engine::kLanguageCount; ++lang) {
      const LanguageScript& expected = kScripts[lang];
      ASSERT_STREQ(expected.label, engine::kLanguageLabels[lang]);
      SCOPED_TRACE(row.key + " / " + expected.label);
      const auto text = codePoints(row.text[lang]);
      ASSERT_TRUE(text.has_value());
      EXPECT_TRUE(std::any_of(expected.mustHaveOneOf.begin(), expected.mustHaveOneOf.end(),
                              [&](const Script* s) { return hasAny(*text, *s); }))
          << row.text[lang];
      for (const Script* foreign : expected.mustNotHave) {
        EXPECT_FALSE(hasAny(*text, *foreign)) << row.text[lang];
      }
    }
  }
}

TEST_P(StringTable, ChineseColumnsAreNotSwappedOrMixed) {
  const int simplified = engine::languageIndex("Chinesesimplified");
  const int traditional = engine::languageIndex("Chinesetraditional");
  // A negative index would read in front of the row's array of texts.
  ASSERT_GE(simplified, 0);
  ASSERT_GE(traditional, 0);
  for (const Row& row : GetParam().rows) {
    const auto s = codePoints(row.text[simplified]);
    const auto t = codePoints(row.text[traditional]);
    ASSERT_TRUE(s && t);
    for (char32_t cp : *s) {
      EXPECT_EQ(kTraditionalOnly.find(cp), std::u32string::npos)
          << row.key << ": traditional form in the simplified text " << row.text[simplified];
    }
    for (char32_t cp : *t) {
      EXPECT_EQ(kSimplifiedOnly.find(cp), std::u32string::npos)
          << row.key << ": simplified form in the traditional text " << row.text[traditional];
    }
  }
}

// Prices, rewards and level ranges are the same in every language.
TEST_P(StringTable, NumbersMatchTheEnglishText) {
  // Order matters as well as value: a translation that turns "3 of 10" into "10 of 3" fails. So
  // does one that writes the English digits in another script's numerals, since those are not
  // collected.
  for (const Row& row : GetParam().rows) {
    const auto english = numbersIn(row.text[kEnglish]);
    for (int lang = 1; lang < engine::kLanguageCount; ++lang) {
      EXPECT_EQ(numbersIn(row.text[lang]), english)
          << row.key << " / " << engine::kLanguageLabels[lang] << ": " << row.text[lang];
    }
  }
}

// A confirmation must still read as a question, or the yes button makes no sense.
TEST_P(StringTable, QuestionsStayQuestions) {
  for (const Row& row : GetParam().rows) {
    // Only texts that are questions in English are followed up; a translation that asks where the
    // English does not is let through.
    if (!endsAsQuestion(*codePoints(row.text[kEnglish]))) continue;
    for (int lang = 1; lang < engine::kLanguageCount; ++lang) {
      EXPECT_TRUE(endsAsQuestion(*codePoints(row.text[lang])))
          << row.key << " / " << engine::kLanguageLabels[lang] << ": " << row.text[lang];
    }
  }
}

// The table's name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Tables, StringTable, testing::Values(hostTable(), runtimeTable()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace localisation_test
