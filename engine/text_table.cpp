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

const TextRow* TextTable::find(std::string_view key) const {
  auto it = std::find_if(rows_.begin(), rows_.end(),
                         [key](const TextRow& row) { return key == row.key; });
  return it == rows_.end() ? nullptr : &*it;
}

const Translations& TextTable::text(std::string_view key) const {
  if (const TextRow* row = find(key)) return row->text;
  return keyAsText(key, owner_);
}

}  // namespace engine
