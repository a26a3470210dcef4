#pragma once

#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/localized_text_clip.h"
#include "host/loader/level_loader.h"

namespace host {

class HostShell;

// The level page "gamepage": loads the chosen level module behind a loading
// animation (installed levels) or a progress bar (downloads), holds it in
// `MC1`, and carries the in-level language panel and the social popup.
class LevelPage : public engine::Clip {
 public:
  static constexpr int kProgressFrames = 100;
  static constexpr int kAnimationFrames = 45;
  static constexpr int kAnimationLoadFrame = 22;

  explicit LevelPage(HostShell& host);
  ~LevelPage() override;

  void showLanguagePanel(bool shown);
  void showSocialPopup();
  void resetSocialPopup();

  // The address being loaded (first load and every retry).
  const std::string& strUrl() const { return strUrl_; }
  // Loader reports.
  void Llod();
  void onProgress(std::uint64_t loaded, std::uint64_t total);
  void ErrorOnLoading(const LoadError& error);
  void refFun();
  // loadBackBtn: back to the set page without the level.
  void backFun();

 private:
  void buildArt();

  HostShell& host_;
  std::string strUrl_;
  bool installed_ = false;
  std::unique_ptr<LevelLoader> loader_;
  std::shared_ptr<engine::DisplayObject> mc1_;
  std::shared_ptr<engine::Clip> loaderBar_;
  std::shared_ptr<engine::Clip> loaderAnimation_;
  std::shared_ptr<engine::LocalizedTextClip> loadTxt_;
  std::shared_ptr<engine::LocalizedTextClip> txtInfo1_;
  std::shared_ptr<engine::Clip> refresBtn_;
  std::shared_ptr<engine::Clip> loadBackBtn_;
  std::shared_ptr<engine::Clip> socialPopUps_;
  std::shared_ptr<engine::Clip> languagePanel_;
  std::shared_ptr<engine::LocalizedTextClip> titlecontinue5_;
};

}  // namespace host
