/*
 * Ties a clip's frame to a language's button number, so frame n shows texts_[n - 1]. While it
 * follows, the clip takes its scope's language on entering the stage and on each LanguageChanged
 * event. Drawing looks the text up from the current frame, so changing frame is all a language
 * switch needs.
 */
#include "engine/localized_text_clip.h"

namespace engine {

namespace {

constexpr const char* kFollowKey = "showScopeLanguage";

}  // namespace

LocalizedTextClip::LocalizedTextClip(const Translations& texts, Language language, Rect box,
                                     TextStyle style, Variant variant)
    : Clip(kLanguageCount),
      texts_(texts),
      initialLanguage_(language),
      style_(std::move(style)),
      variant_(variant) {
  setArtRect(box);
  for (int i = 0; i < kLanguageCount; ++i)
    addLabel(kLanguageLabels[static_cast<std::size_t>(i)], i + 1);
  if (variant_ == Variant::Plain) {
    mouseEnabled = false;
    mouseChildren = false;
  }
  followLanguage(true);
}

LocalizedTextClip::LocalizedTextClip(const Translations& texts, const std::string& label, Rect box,
                                     TextStyle style, Variant variant)
    : LocalizedTextClip(texts, Language::fromLabel(label).value_or(Language{}), box,
                        std::move(style), variant) {}

void LocalizedTextClip::onFirstAdded() {
  Clip::onFirstAdded();
  stop();
  showLanguage(initialLanguage_);
}

void LocalizedTextClip::onAddedToStage() {
  Clip::onAddedToStage();
  showScopeLanguage();
}

// Turning this on does not re-frame the clip at once; that waits for the next announcement or
// stage entry.
void LocalizedTextClip::followLanguage(bool follows) {
  follows_ = follows;
  if (follows)
    on(EventType::LanguageChanged, kFollowKey, [this](Event&) { showScopeLanguage(); });
  else
    off(EventType::LanguageChanged, kFollowKey);
}

void LocalizedTextClip::showScopeLanguage() {
  // Tested here as well, because onAddedToStage calls this even when the listener is off.
  if (!follows_) return;
  if (auto language = scopeLanguageOf(*this)) showLanguage(*language);
}

void LocalizedTextClip::showLanguage(const std::string& label) {
  if (auto language = Language::fromLabel(label)) {
    showLanguage(*language);
    return;
  }
  if (variant_ == Variant::GuardedWithFallback) gotoAndStop(1);
}

// A frame below 1 reads as frame 1, and a null entry as empty text. The reference is to shown_, so
// the next call overwrites it.
const std::string& LocalizedTextClip::textShown() const {
  int frame = currentFrame() < 1 ? 1 : currentFrame();
  const char* text = texts_[static_cast<std::size_t>(frame - 1)];
  shown_ = text ? text : "";
  return shown_;
}

void LocalizedTextClip::drawSelf(Canvas& canvas) const {
  Clip::drawSelf(canvas);
  canvas.drawText(textShown(), style_, artRect());
}

}  // namespace engine
