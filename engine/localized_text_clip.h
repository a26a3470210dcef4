#pragma once

#include <array>
#include <string>

#include "engine/clip.h"
#include "engine/language.h"

namespace engine {

// One text in each of the twenty languages, in label order.
using Translations = std::array<const char*, kLanguageCount>;

// A text shown as a clip with one frame per language, each frame labelled with
// its language label; showing the text means showing the current language's
// frame. Created on the frame of the language it is given; on the stage it
// shows the language of its scope (language.h) whenever it is added there and
// whenever a language change is announced.
class LocalizedTextClip : public Clip {
 public:
  enum class Variant {
    Plain,                // takes no pointer input: presses reach what lies below
    Guarded,              // an unknown label leaves it on its current frame
    GuardedWithFallback,  // an unknown label shows frame 1
  };

  LocalizedTextClip(const Translations& texts, Language language, Rect box, TextStyle style,
                    Variant variant = Variant::Plain);
  // A label that names no language starts it on frame 1.
  LocalizedTextClip(const Translations& texts, const std::string& label, Rect box, TextStyle style,
                    Variant variant = Variant::Plain);

  void showLanguage(Language language) { gotoAndStop(language.button()); }
  // Shows the frame of this language label; an unknown one as the variant says.
  void showLanguage(const std::string& label);
  // A clip framed by something else than the display language (a language
  // button's number) keeps its frame when the language changes.
  void followLanguage(bool follows);
  const std::string& textShown() const;
  const Translations& texts() const { return texts_; }
  // Another text in the twenty languages, on the frame shown.
  void setTexts(const Translations& texts) { texts_ = texts; }
  TextStyle& style() { return style_; }

  void drawSelf(Canvas& canvas) const override;
  void onFirstAdded() override;
  void onAddedToStage() override;

 private:
  void showScopeLanguage();

  Translations texts_;
  Language initialLanguage_;
  TextStyle style_;
  Variant variant_;
  bool follows_ = true;
  mutable std::string shown_;
};

}  // namespace engine
