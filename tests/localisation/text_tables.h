#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localized_text_clip.h"

namespace localisation_test {

struct Row {
  std::string key;
  engine::Translations text;
};

// One string table under test with its lookup functions.
struct TextTable {
  std::string name;
  std::vector<Row> rows;
  std::function<const engine::Translations&(std::string_view)> text;
  std::function<bool(std::string_view)> hasText;
  std::vector<std::string> requiredKeys;  // the keys the host or the levels look up
};

const TextTable& hostTable();
const TextTable& runtimeTable();

// The code points of a UTF-8 text; nothing when the bytes are not valid UTF-8.
std::optional<std::u32string> codePoints(std::string_view utf8);

inline void PrintTo(const TextTable& table, std::ostream* out) { *out << table.name; }

}  // namespace localisation_test
