/*
 * Looks texts up by key in a single table, built from allTexts() on first use and shared by both
 * functions.
 */
#include "host/strings/host_strings.h"

namespace host {

namespace {

const engine::TextTable& table() {
  static const engine::TextTable rows(allTexts(), "host");
  return rows;
}

}  // namespace

const engine::Translations& text(std::string_view key) { return table().text(key); }

bool hasText(std::string_view key) { return table().has(key); }

}  // namespace host
