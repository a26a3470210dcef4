/*
 * Builds one set's page: a clip with one frame per page of eight level buttons, arrows to turn it,
 * a menu button and the common controls. The page number lives in the shell, reached by reference
 * through pageMemory(), so both the arrows and a newly built page start from the same value.
 * Turning updates that number first, then the clip's frame, then the arrows. Level clicks are
 * caught once on the clip and passed to the shell by button name.
 */
#include "host/screens/set_page.h"
#include "host/numbered.h"

#include <algorithm>
#include <cmath>

#include "engine/shapes.h"
#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/screens/page_controls.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::EventType;

namespace {

// The page counts in levelSetOf() depend on this value: 40 levels need 5 pages, and 28 levels need
// 4, the last holding four buttons.
constexpr int kButtonsPerPage = 8;

Color levelTone(int n) {
  // Each set has its own hue; the levels step through shades of it.
  const Color bases[] = {Color::rgb(0x3f9b4f), Color::rgb(0x2f6fb5), Color::rgb(0xc2412d)};
  int set = n <= 40 ? 0 : n <= 80 ? 1 : 2;
  // Gives 0 to 1 across eight levels. Each set begins one past a multiple of 8, so each page runs
  // from its darkest shade to its lightest. Level 43 uses the second hue with a shade of 2 / 7,
  // lightened by about 0.14.
  double shade = ((n - 1) % 8) / 7.0;
  return art::lighter(bases[set], 0.05 + shade * 0.3);
}

// A level button: frame N shows level N's picture; `Txt` holds its number on
// the page and `Mc` the completed mark (frame 2).
std::shared_ptr<engine::Clip> makeLevelButton(HostShell& host, int n, int shownNumber,
                                              engine::Rect frame) {
  // The painter takes the level from the current frame, so n has to lie between 1 and kLevelCount,
  // and the gotoAndStop(n) below is what gives the button its own picture.
  auto button = ui::paintedClip(frame, contract::kLevelCount, [](Canvas& c, const engine::Clip& s) {
    int level = s.currentFrame();
    Color tone = levelTone(level);
    engine::Rect r = s.artRect();
    art::glossyButton(c, r, tone, 16);
    // The level's own picture: a door whose panels and knob vary with N.
    double dw = 44, dh = 70, dx = 20, dy = (r.h - dh) / 2;
    c.beginPath();
    c.roundedRect({dx, dy, dw, dh}, 6);
    c.fill(engine::Paint::linear(dx, dy, dx + dw, dy + dh,
                                 {{0, art::palette::wood}, {1, art::palette::woodDark}}),
           true);
    c.stroke(art::palette::ink, 2);
    // Levels cycle through 1 to 3 door panels: level 3 has one, level 4 two, level 5 three. The
    // panels share 54 units of height, less 5 each for the gap, so three panels are 13 high
    // apiece.
    int panels = 1 + level % 3;
    for (int i = 0; i < panels; ++i) {
      c.beginPath();
      c.rect({dx + 7, dy + 8 + i * (dh - 16) / panels, dw - 14, (dh - 16) / panels - 5});
      c.stroke(art::darker(art::palette::wood, 0.3), 1.5);
    }
    c.beginPath();
    c.ellipse({dx + dw - 12, dy + dh / 2, 7, 7});
    c.fill(art::palette::gold);
  });
  button->gotoAndStop(n);
  button->handCursor = true;
  button->mouseChildren = false;

  // Here n and shownNumber differ: the picture and the saved result go by the level's overall
  // number, the text by its place within the set, so level 43 reads "3".
  auto number = engine::make<engine::TextField>(engine::Rect{0, 0, frame.w - 78, frame.h},
                                                ui::textStyle(44), std::to_string(shownNumber));
  number->x = 72;
  number->mouseEnabled = false;
  ui::addNamed(*button, "Txt", number);

  auto mark = ui::paintedClip({frame.w - 40, -8, 48, 48}, 2, [](Canvas& c, const engine::Clip& s) {
    // Frame 1 is left blank, which is how an uncompleted level shows no mark.
    if (s.currentFrame() != 2) return;
    c.beginPath();
    c.ellipse({0, 0, 48, 48});
    c.fill(art::palette::green, true);
    c.stroke(art::palette::white, 3);
    c.beginPath();
    c.moveTo(11, 25);
    c.lineTo(20, 35);
    c.lineTo(37, 13);
    c.stroke(art::palette::white, 5);
  });
  mark->mouseEnabled = false;
  mark->setArtRect({});  // the mark never widens the button's hit area
  // The saved flag is read when the button is built, with false as the fallback. A button that
  // already exists does not follow later changes to it from here.
  bool done = host.sharedobj.data->value(numbered("Game", n)).asBool(false);
  mark->gotoAndStop(done ? 2 : 1);
  ui::addNamed(*button, "Mc", mark);
  return button;
}

}  // namespace

LevelSet levelSetOf(int k) {
  if (k == 3) return {41, 80, 5, 41};
  if (k == 4) return {81, 108, 4, 81};
  // Any k other than 3 or 4 gets the first set.
  return {1, 40, 5, 1};
}

std::shared_ptr<engine::Clip> makeSetPage(HostShell& host, int k) {
  const LevelSet set = levelSetOf(k);
  auto page = ui::paintedClip({0, 0, 480, 800}, 1, [k](Canvas& c, const engine::Clip&) {
    const Color tops[] = {Color::rgb(0x2f5f3a), Color::rgb(0x2a3f6a), Color::rgb(0x6a2f2a)};
    // Unlike levelSetOf(), this index has no fallback, so k must be 2, 3 or 4.
    ui::screenBackground(c, {0, 0, 480, 800}, tops[k - 2], Color::rgb(0x120c0a));
  });
  const engine::Language lang = host.languge;
  page->addChild(ui::text(numbered("ls_set", k - 1), lang, {20, 128, 440, 50},
                          ui::textStyle(34, art::palette::gold)));

  auto levels =
      ui::paintedClip({0, 184, 480, 506}, set.pages, [](Canvas& c, const engine::Clip& s) {
        c.beginPath();
        c.roundedRect({16, 0, 448, 506}, 22);
        c.fill(Color{0, 0, 0, 0.22});
      });
  for (int pageNo = 1; pageNo <= set.pages; ++pageNo) {
    for (int i = 0; i < kButtonsPerPage; ++i) {
      // In the last set, page 4 starts at 81 + 3 * 8 = 105. After 108 the next number passes
      // set.last and the inner loop ends, leaving the other four places empty.
      int n = set.first + (pageNo - 1) * kButtonsPerPage + i;
      if (n > set.last) break;
      // Fills two columns row by row: i = 3 lands at x = 250, y = 136. The fourth row ends at 490,
      // inside the 506-high clip.
      engine::Rect frame{36 + (i % 2) * 214.0, 14 + (i / 2) * 122.0, 194, 110};
      int shown = n - (set.first - 1);
      // The button is tied to the single frame pageNo, so turning the clip is what swaps one group
      // of eight for another. The builder captures its values by copy because they change with
      // each pass of the loop.
      levels->place(numbered("L", n), pageNo, pageNo,
                    [&host, n, shown, frame] { return makeLevelButton(host, n, shown, frame); });
    }
  }
  ui::addNamed(*page, "TotalLevel", levels);

  auto prev = ui::paintedClip({24, 700, 96, 72}, 1, [](Canvas& c, const engine::Clip& s) {
    art::glossyButton(c, s.artRect(), art::palette::gold, 20);
    art::arrow(c, {26, 14, 44, 44}, 3, art::palette::white);
  });
  auto next = ui::paintedClip({360, 700, 96, 72}, 1, [](Canvas& c, const engine::Clip& s) {
    art::glossyButton(c, s.artRect(), art::palette::gold, 20);
    art::arrow(c, {26, 14, 44, 44}, 1, art::palette::white);
  });
  prev->handCursor = next->handCursor = true;
  ui::addNamed(*page, "prevBtn", prev);
  ui::addNamed(*page, "nextBtn", next);

  auto menu = ui::button({140, 704, 200, 64}, art::palette::blue, "page_menu", lang, 24);
  menu->on(EventType::Click, "MainMeneumc",
           [&host](engine::Event&) { host.showScreen("levelselect"); });
  ui::addNamed(*page, "MainMeneumc", menu);

  std::weak_ptr<engine::Clip> weakLevels = levels;
  std::weak_ptr<engine::DisplayObject> weakPrev = prev, weakNext = next;
  // An arrow is hidden where there is nothing further to turn to: on page 1 of 5 only next shows,
  // on page 5 only prev.
  auto refreshArrows = [&host, k, set, weakPrev, weakNext] {
    int shown = host.pageMemory(k);
    if (auto b = weakPrev.lock()) b->visible = shown > 1;
    if (auto b = weakNext.lock()) b->visible = shown < set.pages;
  };
  auto turn = [&host, k, set, weakLevels, refreshArrows](int step) {
    auto held = weakLevels.lock();
    if (!held) return;
    // This is a reference into the shell, so the assignment below is itself what stores the new
    // page.
    int& memory = host.pageMemory(k);
    memory = std::clamp(memory + step, 1, set.pages);
    held->gotoAndStop(memory);
    refreshArrows();
  };
  // 1.
  prev->on(EventType::Click, "prevFun", [turn](engine::Event&) { turn(-1); });
  next->on(EventType::Click, "nextFun", [turn](engine::Event&) { turn(+1); });
  // 2.
  int& memory = host.pageMemory(k);
  // The stored number is brought into this set's range before the clip and the arrows use it.
  memory = std::clamp(memory, 1, set.pages);
  levels->gotoAndStop(memory);
  // 3.
  buildPageControls(host, *page);
  // 4.
  refreshArrows();
  // 5. fun1, fun2, fun3: only a press on a level button counts.
  engine::Clip* levelsRaw = levels.get();
  // The raw pointer is enough because the clip owns this handler, while a strong pointer would
  // keep the clip alive through itself.
  levels->on(EventType::Click, numbered("fun", k - 1), [&host, levelsRaw](engine::Event& e) {
    // The press may land on something inside a button, so the walk climbs to the direct child of
    // the clip, whose name, such as "L43", identifies the level. A press on the clip's own
    // background climbs past it to null and is ignored.
    engine::DisplayObject* hit = e.target;
    while (hit && hit->parent() != levelsRaw) hit = hit->parent();
    if (!hit || hit == levelsRaw) return;
    host.levelButtonClicked(hit->name());
  });
  return page;
}

}  // namespace host
