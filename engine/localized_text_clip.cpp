#include "engine/localized_text_clip.h"

namespace engine {

int languageIndex(const std::string& label) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (label == kLanguageLabels[static_cast<std::size_t>(i)]) return i;
  return -1;
}

LocalizedTextClip::LocalizedTextClip(const Translations& texts, const std::string& language,
                                     Rect box, TextStyle style, Variant variant)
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
}

void LocalizedTextClip::onFirstAdded() {
  Clip::onFirstAdded();
  stop();
  showLanguage(initialLanguage_);
}

void LocalizedTextClip::showLanguage(const std::string& label) {
  int index = languageIndex(label);
  if (index < 0) {
    if (variant_ == Variant::GuardedWithFallback) gotoAndStop(1);
    return;
  }
  gotoAndStop(index + 1);
}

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
