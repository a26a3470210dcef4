/*
 * Gives the localisation tests one common view of two separate string tables, and a strict UTF-8
 * decoder to read them with. Each table is built on the first call: its rows are copied, its two
 * lookup functions are wrapped, and the keys that must exist are listed by hand. The lookups go to
 * the real functions and not to the copied rows, so the tests can compare one with the other.
 */
#include "tests/localisation/text_tables.h"

#include "host/strings/host_strings.h"
#include "level_runtime/strings/runtime_strings.h"

namespace localisation_test {

namespace {

// Works on any range whose rows have a key and a text, so the two tables need not share a row
// type. A null key becomes an empty one, since building a std::string from null is undefined, and
// the key test then reports it.
template <typename Rows>
std::vector<Row> copyRows(Rows rows) {
  std::vector<Row> copy;
  for (const auto& row : rows) copy.push_back({row.key ? row.key : "", row.text});
  return copy;
}

}  // namespace

// A function-local static is built once, on first use, and lives until the program exits, so the
// returned reference can be kept. The lambda for the text names its return type because a plain
// lambda would return a copy, and the reference passed on by std::function would then refer to a
// destroyed object. Each key in the list must have a row or the key test fails; leaving a key out
// merely leaves it unchecked.
const TextTable& hostTable() {
  static const TextTable table{
      "host",
      copyRows(host::allTexts()),
      [](std::string_view key) -> const engine::Translations& { return host::text(key); },
      [](std::string_view key) { return host::hasText(key); },
      {"title_start",
       "title_more_games",
       "title_recommend",
       "title_promo1",
       "title_promo2",
       "title_promo3",
       "title_promo4",
       "title_promo5",
       "title_promo6",
       "title_out_now",
       "lang_title",
       "lang_continue",
       "ls_title",
       "ls_set1",
       "ls_set2",
       "ls_set3",
       "ls_earn",
       "ls_howto",
       "howto_text",
       "howto_skip",
       "page_menu",
       "page_level",
       "newgame_title",
       "newgame_play",
       "loading",
       "retry",
       "load_back",
       "langpanel_title",
       "pause_text",
       "pause_quit",
       "pause_continue",
       "exit_text",
       "exit_button",
       "exit_stay",
       "exit_install",
       "exit_promo1",
       "exit_promo2",
       "exit_promo3",
       "net_text",
       "close",
       "coins_title",
       "gift_title",
       "gift_not_ready",
       "gift_next",
       "share_text",
       "share_done",
       "video_text",
       "hint_confirm",
       "skip_confirm",
       "walk_confirm",
       "dont_ask",
       "confirm",
       "not_enough",
       "get_coins",
       "update_txt1",
       "update_txt2",
       "update_store",
       "social_text",
       "moregames_title",
       "advert_house",
       "advert_banner",
       "load_error_no_storage",
       "load_error_no_key",
       "load_error_unreachable",
       "load_error_not_found",
       "load_error_storage",
       "load_error_stalled",
       "load_error_too_slow",
       "load_error_signature",
       "load_error_not_kept",
       "load_error_not_module"}};
  return table;
}

// Built in the same way as the host's table. The reference return matters here too: the lookup
// tests compare the addresses of rows.
const TextTable& runtimeTable() {
  static const TextTable table{
      "level_runtime",
      copyRows(level_runtime::allTexts()),
      [](std::string_view key) -> const engine::Translations& { return level_runtime::text(key); },
      [](std::string_view key) { return level_runtime::hasText(key); },
      {"start_play",
       "start_continue",
       "popup_title",
       "popup_continue",
       "popup_new",
       "inst_title",
       "inst_text",
       "inst_back",
       "pause_title",
       "pause_resume",
       "btn_language",
       "btn_walkthrough",
       "btn_share",
       "btn_rate",
       "btn_menu",
       "cong_title",
       "cong_escaped",
       "cong_score",
       "cong_play_again",
       "cong_menu",
       "time",
       "hint"}};
  return table;
}

// The lead byte tells how many bytes follow, and each of them adds six bits. For C3 A9 the lead
// gives one extra byte and the value 3; then 3 << 6 | 0x29 is 0xE9, the letter é. An empty input
// gives an empty text, not a missing one.
std::optional<std::u32string> codePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      // A lead byte of 0x80 to 0xBF is a continuation byte without a start, and 0xF8 upwards
      // begins no valid sequence.
      return std::nullopt;
    }
    if (i + extra >= utf8.size()) return std::nullopt;  // cut off in mid-character
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      // Each following byte must have the form 10xxxxxx.
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by the number of extra bytes, this is the smallest value that needs so many. It
    // rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes require. The same
    // test drops surrogates and values past the end of Unicode.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return std::nullopt;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace localisation_test
