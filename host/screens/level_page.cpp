/*
 * Shows a level being loaded and the ways on when that fails. The constructor builds the clips,
 * wires the loader's callbacks and starts the load: directly for a level to be fetched, or from a
 * frame of the key animation for an installed one. Progress moves the bar, a failure swaps the
 * loading text for a message with retry and back buttons, and success hides the loading display
 * and passes the level's root to the host. The host also holds a pointer to this page, given in
 * the constructor and withdrawn in the destructor.
 */
#include "host/screens/level_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/installed_levels.h"
#include "host/panels/social_popup.h"
#include "host/screens/language_chooser.h"
#include "host/strings/host_strings.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;

LevelPage::LevelPage(HostShell& host) : engine::Clip(1), host_(host) {
  setArtRect({0, 0, 480, 800});
  // Everything below uses the clips made here, and the host gets its pointer to the page only once
  // they exist.
  buildArt();
  host_.attachLevelPage(this);
  host_.MC1 = mc1_;

  // 1.
  titlecontinue5_->visible = false;
  languagePanel_->visible = false;
  titlecontinue5_->on(EventType::Click, "Titlecontinuefun15",
                      [this](engine::Event&) { host_.Titlecontinuefun15(); });
  // 2.
  loaderBar_->visible = true;
  strUrl_ = host_.urlstr;
  const int n = host_.ssst;
  // Decided once and kept, so a retry loads from the same kind of source as the first attempt.
  installed_ = isInstalledLevel(n);
  LoaderSettings settings;
  settings.moduleDirectory = host_.environment().moduleDirectory;
  settings.downloadDirectory = host_.environment().dataDirectory / "modules";
  settings.publicKey = host_.modulePublicKey;
  settings.fetcher = host_.environment().fetcher;
  // 5.
  LevelLoader::Callbacks callbacks;
  callbacks.onProgress = [this](std::uint64_t loaded, std::uint64_t total) {
    onProgress(loaded, total);
  };
  callbacks.onError = [this](const LoadError& error) { ErrorOnLoading(error); };
  callbacks.onComplete = [this](std::shared_ptr<contract::LevelRootContract> root) {
    loader_->dropCompletion();
    // The level's own screens lie over the page from now on; dark or see-through
    // parts of them must not show the loading text or the bar.
    loadTxt_->visible = false;
    loaderBar_->visible = false;
    host_.loadComple(std::move(root));
  };
  // The callbacks capture this page and use its clips, so they must not be called after the page
  // is gone.
  loader_ = std::make_unique<LevelLoader>(std::move(settings), std::move(callbacks));
  refresBtn_->visible = false;
  loadBackBtn_->visible = false;
  loadTxt_->visible = true;
  txtInfo1_->visible = false;
  loadBackBtn_->on(EventType::Click, "backFun", [this](engine::Event&) { backFun(); });
  // 6. (before the load can complete)
  host_.obj = contract::LevelOptions{};
  if (installed_) {
    // 3.
    loaderAnimation_->visible = true;
    loaderBar_->visible = false;
    // No load starts here: the animation runs on to kAnimationLoadFrame, whose action calls Llod.
    loaderAnimation_->gotoAndPlay(2);
  } else {
    // 4.
    if (host_.services().adverts.offered())
      host_.services().adverts->loadInterstitial(host_.videoads, true);
    loaderAnimation_->visible = false;
    loaderBar_->visible = true;
    loaderBar_->gotoAndStop(1);
    loader_->load(strUrl_, n, false);
  }
}

LevelPage::~LevelPage() {
  host_.detachLevelPage(this);
  // Cleared only while it is still this page's clip, so one that has been put there since is left
  // alone.
  if (host_.MC1 == mc1_) host_.MC1.reset();
}

void LevelPage::Llod() { loader_->load(strUrl_, host_.ssst, installed_); }

// Turns bytes into a bar frame: 3 of 8 gives 37.5 percent, rounded down to frame 37. A total of 0
// is taken as 1 to avoid dividing by zero. Clamping happens before the cast, because frames begin
// at 1 and a huge ratio might not fit an int.
void LevelPage::onProgress(std::uint64_t loaded, std::uint64_t total) {
  double ratio = static_cast<double>(loaded) / static_cast<double>(total == 0 ? 1 : total);
  double percent = std::floor(ratio * 100);
  loaderBar_->gotoAndStop(static_cast<int>(std::clamp(percent, 1.0, double(kProgressFrames))));
}

void LevelPage::ErrorOnLoading(const LoadError& error) {
  std::fprintf(stderr, "level %d did not load: %s\n", host_.ssst, error.detail.c_str());
  txtInfo1_->setTexts(host::text(loadFailureMessage(error.cause)));
  // The language may have changed through the panel since the text was built, so the current one
  // is asked for again.
  txtInfo1_->showLanguage(host_.languge);
  txtInfo1_->visible = true;
  refresBtn_->visible = true;
  loadBackBtn_->visible = true;
  loadTxt_->visible = false;
  // Added at each failure and taken off again in refFun, so the handler is attached only while the
  // retry button is on offer.
  refresBtn_->on(EventType::Click, "refFun", [this](engine::Event&) { refFun(); });
}

// Restores the loading display and then loads at once. An installed level does not run its key
// animation again here.
void LevelPage::refFun() {
  refresBtn_->off(EventType::Click, "refFun");
  txtInfo1_->visible = false;
  refresBtn_->visible = false;
  loadBackBtn_->visible = false;
  loadTxt_->visible = true;
  // Comes last, so that a failure reported during the call is not hidden by the lines above.
  loader_->load(strUrl_, host_.ssst, installed_);
}

// No level is loaded: the page the player came from shows again.
void LevelPage::backFun() { host_.MainMenu(); }

// The continue button is a child of the page and not of the panel, so both must be switched
// together.
void LevelPage::showLanguagePanel(bool shown) {
  languagePanel_->visible = shown;
  titlecontinue5_->visible = shown;
}

void LevelPage::showSocialPopup() { socialPopUps_->visible = true; }

// Back to its frame 2, which hides it.
void LevelPage::resetSocialPopup() { socialPopUps_->gotoAndStop(2); }

void LevelPage::buildArt() {
  setPainter([](Canvas& c, const engine::Clip&) {
    ui::screenBackground(c, {0, 0, 480, 800}, Color::rgb(0x24344a), Color::rgb(0x0a0f18));
  });
  const engine::Language lang = host_.languge;

  loadTxt_ = ui::text("loading", lang, {40, 300, 400, 60}, ui::textStyle(32));
  ui::addNamed(*this, "loadTxt", loadTxt_);

  // Progress bar: frame = percentage loaded.
  loaderBar_ =
      ui::paintedClip({60, 400, 360, 44}, kProgressFrames, [](Canvas& c, const engine::Clip& s) {
        engine::Rect r = s.artRect();
        c.beginPath();
        c.roundedRect(r, 22);
        c.fill(Color{0, 0, 0, 0.45}, true);
        c.stroke(art::palette::gold, 3);
        // The bar has a margin of 4 on each side, so it is 352 wide at the last frame and 176
        // halfway. The lower bound of 18 keeps the rounded shape from collapsing at small
        // percentages.
        double w = (r.w - 8) * s.currentFrame() / double(kProgressFrames);
        c.beginPath();
        c.roundedRect({4, 4, std::max(18.0, w), r.h - 8}, 18);
        c.fill(engine::Paint::linear(
            0, 4, 0, r.h - 4,
            {{0, art::lighter(art::palette::green, 0.4)}, {1, art::palette::green}}));
        art::label(c, std::to_string(s.currentFrame()) + "%", r, 20);
      });
  ui::addNamed(*this, "LoaderBar", loaderBar_);

  // Loading animation of installed levels: a key turning in a lock.
  loaderAnimation_ = engine::make<engine::Clip>(kAnimationFrames);
  loaderAnimation_->stop();
  loaderAnimation_->x = 190;
  loaderAnimation_->y = 380;
  loaderAnimation_->setArtRect({0, 0, 100, 100});
  loaderAnimation_->mouseEnabled = false;
  loaderAnimation_->setPainter([](Canvas& c, const engine::Clip& s) {
    // One run of the animation is one full turn.
    double a = s.currentFrame() / double(kAnimationFrames) * 2 * 3.14159265;
    c.beginPath();
    c.ellipse({0, 0, 100, 100});
    c.fill(engine::Paint::radial(40, 35, 70,
                                 {{0, art::lighter(art::palette::gold, 0.4)},
                                  {1, art::darker(art::palette::gold, 0.3)}}),
           true);
    c.stroke(art::palette::woodDark, 4);
    for (int i = 0; i < 8; ++i) {
      // Eight dots stand 45 degrees apart on a circle of radius 34. Opacity rises from 0.25 for
      // the first to 1 for the last, giving a fading tail. Taking off 6, half a dot's size,
      // centres each on the circle.
      double b = a + i * 3.14159265 / 4;
      double alpha = 0.25 + 0.75 * (i / 7.0);
      c.beginPath();
      c.ellipse({50 + 34 * std::cos(b) - 6, 50 + 34 * std::sin(b) - 6, 12, 12});
      c.fill(Color{0.3, 0.18, 0.08, alpha});
    }
  });
  std::weak_ptr<engine::Clip> weakAnimation = loaderAnimation_;
  // The load waits for this frame so that the animation is already on show when it begins.
  loaderAnimation_->setFrameAction(kAnimationLoadFrame, [this] { Llod(); });
  // A weak pointer is used because the clip owns the action and would otherwise hold itself alive.
  loaderAnimation_->setFrameAction(kAnimationFrames, [weakAnimation] {
    if (auto held = weakAnimation.lock()) {
      held->stop();
      held->visible = false;
    }
  });
  ui::addNamed(*this, "LoaderBar1", loaderAnimation_);

  // The message above the progress bar, the ways on below it.
  txtInfo1_ = ui::text(loadFailureMessage(LoadFailure::Unreachable), lang, {30, 180, 420, 200},
                       ui::textStyle(24, Color::rgb(0xffb0a0)));
  ui::addNamed(*this, "txtInfo1", txtInfo1_);
  loadBackBtn_ = ui::button({40, 500, 190, 70}, art::palette::blue, "load_back", lang, 26);
  ui::addNamed(*this, "loadBackBtn", loadBackBtn_);
  refresBtn_ = ui::button({250, 500, 190, 70}, art::palette::green, "retry", lang, 26);
  ui::addNamed(*this, "refresBtn", refresBtn_);

  mc1_ = engine::make<engine::DisplayObject>();
  ui::addNamed(*this, "MC1", mc1_);

  languagePanel_ = ui::paintedClip({16, 90, 448, 600}, 1, [](Canvas& c, const engine::Clip& s) {
    art::roundedPanel(c, s.artRect(), art::palette::wood, art::palette::woodDark, 24);
  });
  languagePanel_->addChild(
      ui::text("langpanel_title", lang, {10, 8, 428, 50}, ui::textStyle(30, art::palette::gold)));
  ui::addNamed(*this, "languagePanel", languagePanel_);
  // Must exist before the chooser is built, which frames it by button number at each click.
  titlecontinue5_ = makeNumberFramedContinue(host_, {110, 704, 260, 80});
  buildLanguageChooser(host_, *languagePanel_, {16, 60, 416, 520}, titlecontinue5_);
  ui::addNamed(*this, "Titlecontinue5", titlecontinue5_);

  socialPopUps_ = makeSocialPopup(host_);
  ui::addNamed(*this, "socialPopUps", socialPopUps_);
}

}  // namespace host
