#include "level_runtime/strings/runtime_strings.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

namespace level_runtime {

namespace {

const TextRow* findRow(std::string_view key) {
  const auto rows = allTexts();
  const auto it =
      std::find_if(rows.begin(), rows.end(), [key](const TextRow& row) { return key == row.key; });
  return it == rows.end() ? nullptr : &*it;
}

// Rows made up for unknown keys live as long as the program, since clips keep
// the pointers; map nodes never move, so each key's storage stays put.
const engine::Translations& keyAsText(std::string_view key) {
  static std::mutex mutex;
  static std::map<std::string, engine::Translations, std::less<>> made;
  const std::lock_guard lock(mutex);
  auto it = made.find(key);
  if (it == made.end()) {
    it = made.emplace(std::string(key), engine::Translations{}).first;
    it->second.fill(it->first.c_str());
    std::cerr << "quarrowin: no level text for key \"" << key << "\"\n";
  }
  return it->second;
}

}  // namespace

const engine::Translations& text(std::string_view key) {
  if (const TextRow* row = findRow(key)) return row->text;
  return keyAsText(key);
}

bool hasText(std::string_view key) { return findRow(key) != nullptr; }

}  // namespace level_runtime
