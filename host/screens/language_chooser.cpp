/*
 * Builds a grid of language buttons and a continue button whose frame number is the number of the
 * language button chosen. A click first tells the host, then has the surrounding page announce the
 * change, and last brings the highlight, the name on show and the continue button into line. The
 * handlers reach these clips through weak pointers, so a click after one of them is gone skips
 * that step.
 */
#include "host/screens/language_chooser.h"
#include "host/numbered.h"

#include <array>

#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/strings/host_strings.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

namespace {

// Each language's name in itself, in button order.
constexpr engine::Translations kNativeNames = {
    "English", "العربية", "Dansk",         "Français", "Deutsch",   "Ελληνικά",  "Italiano",
    "日本語",  "한국어",  "Bahasa Melayu", "Polski",   "Português", "Русский",   "Español",
    "Svenska", "Türkçe",  "Tiếng Việt",    "简体中文", "繁體中文",  "Nederlands"};

// Turns the host's stored text into a button number, with 0 for no valid choice. Empty text, text
// without a leading number and numbers outside the range all give 0: "7" gives 7, "25" gives 0.
int chosenNumber(const HostShell& host) {
  int n = 0;
  if (!host.str3.empty()) {
    try {
      n = std::stoi(host.str3);
    } catch (...) {
      n = 0;
    }
  }
  return (n >= 1 && n <= engine::kLanguageCount) ? n : 0;
}

}  // namespace

std::shared_ptr<engine::LocalizedTextClip> makeNumberFramedContinue(HostShell& host,
                                                                    engine::Rect frame) {
  // Number 0 names no button, so the default language is shown then.
  auto initial = engine::Language::fromButton(chosenNumber(host)).value_or(engine::Language{});
  auto button = engine::make<engine::LocalizedTextClip>(
      host::text("lang_continue"), initial, engine::Rect{0, 0, frame.w, frame.h}, ui::textStyle(30),
      engine::LocalizedTextClip::Variant::Guarded);
  // Framed by the button chosen, not by the language on show.
  button->followLanguage(false);
  button->x = frame.x;
  button->y = frame.y;
  button->handCursor = true;
  button->setPainter([](engine::Canvas& c, const engine::Clip& self) {
    art::glossyButton(c, self.artRect(), art::palette::green, 20);
  });
  return button;
}

// The caller must keep continueButton alive itself, since only a weak pointer to it is stored.
void buildLanguageChooser(HostShell& host, engine::DisplayObject& parent, engine::Rect area,
                          std::weak_ptr<engine::Clip> continueButton) {
  auto nameShown = engine::make<engine::LocalizedTextClip>(
      kNativeNames, host.languge, engine::Rect{0, 0, area.w, 44},
      ui::textStyle(30, art::palette::gold), engine::LocalizedTextClip::Variant::Guarded);
  nameShown->x = area.x;
  nameShown->y = area.y;
  nameShown->mouseEnabled = false;
  ui::addNamed(parent, "lang_btn", nameShown);
  std::weak_ptr<engine::LocalizedTextClip> weakName = nameShown;
  std::weak_ptr<engine::DisplayObject> weakParent = parent.ptr();

  // The name takes 44 units and 12 more separate it from the grid, hence 56. An area of 416 by 520
  // gives buttons of 98 by 86.4.
  const double gap = 8, cols = 4, rows = 5;
  double w = (area.w - gap * (cols - 1)) / cols;
  double h = (area.h - 56 - gap * (rows - 1)) / rows;
  // One slot more than there are languages, so buttons are indexed from 1 and slot 0 stays empty.
  // The pointers are weak because every button's handler holds this array; strong ones would form
  // a cycle.
  auto shared =
      std::make_shared<std::array<std::weak_ptr<engine::Clip>, engine::kLanguageCount + 1>>();
  for (int n = 1; n <= engine::kLanguageCount; ++n) {
    // Buttons fill the grid row by row: number 6 lands in column 1 of row 1, both counted from 0.
    int col = (n - 1) % 4, row = (n - 1) / 4;
    engine::Rect r{area.x + col * (w + gap), area.y + 56 + row * (h + gap), w, h};
    const char* name = kNativeNames[static_cast<std::size_t>(n - 1)];
    auto button = ui::paintedClip(r, 2, [name](engine::Canvas& c, const engine::Clip& self) {
      bool lit = self.currentFrame() == 2;
      art::glossyButton(c, self.artRect(), lit ? art::palette::gold : art::palette::blue, 12);
      art::label(c, name, self.artRect(), 17, lit ? art::palette::ink : art::palette::white);
    });
    button->handCursor = true;
    (*shared)[static_cast<std::size_t>(n)] = button;
    button->on(engine::EventType::Click, "lang",
               [&host, n, shared, weakName, weakParent, continueButton](engine::Event&) {
                 // Must come first, as host.languge is read again below for the name on show.
                 host.languageButtonChosen(n);
                 // The chooser's own page or panel reads in the language chosen.
                 if (auto held = weakParent.lock()) engine::announceLanguageChange(*held);
                 // All buttons go back to normal before one is lit, so no record of the previous
                 // choice is needed.
                 for (int i = 1; i <= engine::kLanguageCount; ++i)
                   if (auto b = (*shared)[static_cast<std::size_t>(i)].lock()) b->gotoAndStop(1);
                 if (auto b = (*shared)[static_cast<std::size_t>(n)].lock()) b->gotoAndStop(2);
                 if (auto name = weakName.lock()) name->showLanguage(host.languge);
                 if (auto cont = continueButton.lock()) cont->gotoAndStop(n);
               });
    ui::addNamed(parent, numbered("l", n), button);
  }
  int chosen = chosenNumber(host);
  // With no valid choice button 1 is lit, though nothing has been chosen.
  if (auto b = (*shared)[static_cast<std::size_t>(chosen ? chosen : 1)].lock()) b->gotoAndStop(2);
}

}  // namespace host
