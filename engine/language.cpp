/*
 * Checks labels and button numbers on their way to becoming Language values, and finds the
 * language that applies to a display object. Both factories reject bad input before constructing,
 * so label() can index its table unchecked. Scope lookup climbs the parents, while an announcement
 * goes down through the engine's broadcast.
 */
#include "engine/language.h"

#include <ostream>

#include "engine/display_object.h"
#include "engine/engine.h"

namespace engine {

namespace {

// Built on first use, because label() returns a string reference and kLanguageLabels holds only
// char pointers.
const std::array<std::string, kLanguageCount>& labelTexts() {
  static const std::array<std::string, kLanguageCount> texts = [] {
    std::array<std::string, kLanguageCount> out;
    for (int i = 0; i < kLanguageCount; ++i)
      out[static_cast<std::size_t>(i)] = kLanguageLabels[static_cast<std::size_t>(i)];
    return out;
  }();
  return texts;
}

}  // namespace

int languageIndex(std::string_view label) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (label == kLanguageLabels[static_cast<std::size_t>(i)]) return i;
  return -1;
}

std::optional<Language> Language::fromLabel(std::string_view label) {
  int index = languageIndex(label);
  if (index < 0) return std::nullopt;
  return Language(index);
}

std::optional<Language> Language::fromButton(int n) {
  if (n < 1 || n > kLanguageCount) return std::nullopt;
  return Language(n - 1);
}

const std::string& Language::label() const {
  return labelTexts()[static_cast<std::size_t>(index_)];
}

std::ostream& operator<<(std::ostream& out, Language language) { return out << language.label(); }

// The search starts at the parent, so an object that is itself a scope gets the language above it.
std::optional<Language> scopeLanguageOf(const DisplayObject& object) {
  for (const DisplayObject* o = object.parent(); o; o = o->parent())
    if (auto* scope = dynamic_cast<const LanguageScope*>(o)) return scope->displayLanguage();
  return std::nullopt;
}

void announceLanguageChange(DisplayObject& root) {
  if (Engine::exists()) Engine::current().broadcast(EventType::LanguageChanged, root);
}

}  // namespace engine
