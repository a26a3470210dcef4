#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/localized_text_clip.h"

namespace engine {

// One text in the twenty languages.
struct TextRow {
  const char* key;
  Translations text;
};

// The row of key in rows, or null.
const TextRow* findTextRow(std::span<const TextRow> rows, std::string_view key);

// Looks texts up by key in one module's table. An unknown key yields a row
// that shows the key itself in every language, reported once on stderr, so a
// missing text is visible on screen instead of taking the game down.
class TextTable {
 public:
  // owner names the table in the report ("host", "level").
  TextTable(std::span<const TextRow> rows, std::string owner)
      : rows_(rows), owner_(std::move(owner)) {}

  const Translations& text(std::string_view key) const;
  const TextRow* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  std::span<const TextRow> rows() const { return rows_; }

 private:
  std::span<const TextRow> rows_;
  std::string owner_;
};

}  // namespace engine
