#pragma once

#include <array>
#include <string>

#include "engine/clip.h"

namespace engine {

constexpr int kLanguageCount = 20;
// The display languages, in the order of the language buttons 1..20.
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
int languageIndex(const std::string& label);

// One text in each of the twenty languages, in label order.
using Translations = std::array<const char*, kLanguageCount>;

// A text shown as a clip with one frame per language, each frame labelled with
// its language label; showing the text means showing the current language's
// frame. Created on the frame of the language it is given.
class LocalizedTextClip : public Clip {
 public:
  enum class Variant {
    Plain,                // takes no pointer input: presses reach what lies below
    Guarded,              // an unknown label leaves it on its current frame
    GuardedWithFallback,  // an unknown label shows frame 1
  };

  LocalizedTextClip(const Translations& texts, const std::string& language, Rect box,
                    TextStyle style, Variant variant = Variant::Plain);

  // Shows the frame of this language label.
  void showLanguage(const std::string& label);
  const std::string& textShown() const;
  const Translations& texts() const { return texts_; }
  TextStyle& style() { return style_; }

  void drawSelf(Canvas& canvas) const override;
  void onFirstAdded() override;

 private:
  Translations texts_;
  std::string initialLanguage_;
  TextStyle style_;
  Variant variant_;
  mutable std::string shown_;
};

}  // namespace engine
