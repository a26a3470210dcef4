#include "engine/text_table.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Rows made up for unknown keys live as long as the program, since clips keep
// the pointers; map nodes never move, so each key's storage stays put.
const Translations& keyAsText(std::string_view key, const std::string& owner) {
  static std::mutex mutex;
  static std::map<std::string, Translations, std::less<>> made;
  const std::lock_guard lock(mutex);
  auto it = made.find(key);
  if (it == made.end()) {
    it = made.emplace(std::string(key), Translations{}).first;
    it->second.fill(it->first.c_str());
    std::cerr << "quarrowin: no " << owner << " text for key \"" << key << "\"\n";
  }
  return it->second;
}

}  // namespace

const TextRow* findTextRow(std::span<const TextRow> rows, std::string_view key) {
  auto it =
      std::find_if(rows.begin(), rows.end(), [key](const TextRow& row) { return key == row.key; });
  return it == rows.end() ? nullptr : &*it;
}

const TextRow* TextTable::find(std::string_view key) const { return findTextRow(rows_, key); }

const Translations& TextTable::text(std::string_view key) const {
  if (const TextRow* row = find(key)) return row->text;
  return keyAsText(key, owner_);
}

}  // namespace engine
