/*
 * Finds translations by key, trying a level's own rows before the shared table.
 */
#include "level_runtime/strings/runtime_strings.h"

namespace level_runtime {

namespace {

// Built on the first lookup and kept until the program ends, so returned references stay valid.
const engine::TextTable& table() {
  static const engine::TextTable rows(allTexts(), "level");
  return rows;
}

}  // namespace

const engine::Translations& text(std::string_view key) { return table().text(key); }

bool hasText(std::string_view key) { return table().has(key); }

const engine::Translations& levelText(std::span<const TextRow> rows, std::string_view key) {
  if (const TextRow* row = engine::findTextRow(rows, key)) return row->text;
  return text(key);
}

}  // namespace level_runtime
