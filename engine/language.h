#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DisplayObject;

constexpr int kLanguageCount = 20;
// The display languages, in the order of the language buttons 1..20; each
// label names a frame of every language-framed text and is the saved form.
inline constexpr std::array<const char*, kLanguageCount> kLanguageLabels = {"english",
                                                                            "arabic",
                                                                            "danish",
                                                                            "french",
                                                                            "german",
                                                                            "greek",
                                                                            "italian",
                                                                            "japanese",
                                                                            "korean",
                                                                            "malay",
                                                                            "polish",
                                                                            "portuguese",
                                                                            "russian",
                                                                            "spanish",
                                                                            "swedish",
                                                                            "turkish",
                                                                            "vietnamese",
                                                                            "Chinesesimplified",
                                                                            "Chinesetraditional",
                                                                            "dutch"};

// Index 0..19 of a language label, or -1 when it is none of them.
int languageIndex(std::string_view label);

// One of the twenty display languages (English unless told otherwise). It
// always holds a language: a text that names none is refused at the door
// (fromLabel), so no text clip is ever asked for a frame it lacks.
class Language {
 public:
  constexpr Language() = default;
  static std::optional<Language> fromLabel(std::string_view label);
  // Language button n (1..20), in the order of kLanguageLabels.
  static std::optional<Language> fromButton(int n);

  const std::string& label() const;
  // 1..20: the language's button, and its frame in a language-framed clip.
  constexpr int button() const { return index_ + 1; }

  friend constexpr bool operator==(Language, Language) = default;
  friend bool operator==(Language language, std::string_view label) {
    return language.label() == label;
  }

 private:
  constexpr explicit Language(int index) : index_(index) {}
  int index_ = 0;
};

std::ostream& operator<<(std::ostream& out, Language language);

// An object whose subtree shows one language: a text clip on the stage shows
// the language of the nearest scope above it (the host for its screens, a
// level's root for the level).
class LanguageScope {
 public:
  virtual Language displayLanguage() const = 0;

 protected:
  ~LanguageScope() = default;
};

// The language of the nearest scope above object, or none outside every scope.
std::optional<Language> scopeLanguageOf(const DisplayObject& object);

// Tells root and everything below it on the stage that the display language
// changed: every language-framed text shows its scope's language again, and
// LanguageChanged listeners (panels that re-frame more than their texts) run,
// in drawing order. The host sends it once a change takes effect.
void announceLanguageChange(DisplayObject& root);

}  // namespace engine
