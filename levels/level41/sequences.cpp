/*
 * Builds two press-in-order puzzles, six coloured buttons and four bells, as clips driven by
 * closures for painting, presses and the first and last frames. A press appends the button's name
 * to a string in the shared PuzzleFields, and entryStillRight() tests it at once against the
 * target. A full match counts only when the clue flag for that puzzle is set; it then unarms the
 * buttons, sets the solved flag and plays on from frame 2. On frame 1 a solved puzzle jumps to its
 * last frame, while an unsolved one arms its buttons.
 */
#include <vector>

#include "level_runtime/text_util.h"
#include "levels/level41/art_kit.h"
#include "levels/level41/devices.h"
#include "levels/level41/item_art.h"
#include "levels/level41/puzzle_fields.h"

namespace level41 {

// The single instance is built on the first call and lives until the program ends, so the entries
// outlast the clips that write them.
PuzzleFields& puzzleFields() {
  static PuzzleFields fields;
  return fields;
}

// Compares just the last character at its own index: against a target "n3n1", the entry "n3n2"
// fails at index 3. That is enough because callers test after each press and clear on a mismatch,
// so earlier digits have already passed. An entry longer than the target fails too.
bool entryStillRight(const std::string& entry, const std::string& target) {
  if (entry.empty()) return true;
  std::size_t at = entry.size() - 1;
  return at < target.size() && entry[at] == target[at];
}

}  // namespace level41

namespace level41::devices {

using namespace kit;

namespace {

// The six colour buttons, n1 to n6 in rainbow order, set out of order on the
// panel so the clue is needed.
const std::uint32_t kRainbow[] = {0xd83a2a, 0xf08a1e, 0xf2d03a, 0x3fae4a, 0x2f6fd0, 0x8e44ad};
// Indexed by button number less one, not by place: n1 sits in the right column's middle row.
const Point kButtonAt[] = {{200, 230}, {80, 330}, {200, 130}, {80, 130}, {200, 330}, {80, 230}};

// The four bell buttons: each bell has its own number of rings on it.
const std::uint32_t kBells[] = {0xc8a040, 0x9aa0a8, 0xb8734a, 0x6a8aa0};

// The number of bars is which + 1: index 2 at rest gets three, at y 46, 54 and 62. Every part adds
// dy, so the bell sinks as one piece, by 6 units when press is 1.
void paintBell(Canvas& c, int which, double press) {
  Color base = rgb(kBells[which]);
  double dy = press * 6;
  fill(c, {4, 8 + dy, 92, 92}, darker(base, 0.5), 14);
  polygon(
      c, {{50, 18 + dy}, {78, 70 + dy}, {84, 84 + dy}, {16, 84 + dy}, {22, 70 + dy}},
      Paint::linear(16, 0, 84, 0,
                    {{0, darker(base, 0.2)}, {0.5, lighter(base, 0.35)}, {1, darker(base, 0.3)}}));
  disc(c, {50, 90 + dy}, 7, darker(base, 0.4));
  for (int k = 0; k <= which; ++k)
    line(c, {30, 46.0 + k * 8 + dy}, {70, 46.0 + k * 8 + dy}, darker(base, 0.55), 2);
}

}  // namespace

Ptr colourSequence(Services& s) {
  constexpr int kFrames = 8;
  auto clip = engine::make<Clip41>(s, kFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kFrames);
    // A cabinet: the buttons' panel swings up to show a shelf with the paper.
    planks(c, {10, 20, 280, 410}, rgb(0x6a4424), 12);
    fill(c, {30, 40, 240, 370}, rgb(0x24180e), 8);
    // Top and height change by the same 330, which keeps the bottom edge at y 410: p = 0 gives a
    // height of 370, p = 1 a height of 40.
    Rect panel{30, 40 + p * 330, 240, 370 - p * 330};
    if (panel.h > 2) {
      metal(c, panel, rgb(0x5a5e66), 8);
    }
  });
  clip->setName("m1zoom16");
  Services* sv = &s;
  std::vector<engine::Clip*> buttons;
  for (int i = 0; i < 6; ++i) {
    Color colour = rgb(kRainbow[i]);
    auto b = partClip(2, {0, 0, 70, 70}, [colour](Canvas& c, const engine::Clip& self) {
      bool down = self.currentFrame() == 2;
      disc(c, {35, 37}, 33, rgb(0x1a1a1a));
      disc(c, {35, down ? 38.0 : 34.0}, down ? 26 : 29,
           Paint::radial(28, 26, 34,
                         {{0, lighter(colour, 0.4)}, {1, darker(colour, down ? 0.3 : 0.05)}}));
    });
    buttons.push_back(static_cast<engine::Clip*>(
        addNamed(*clip, level_runtime::numbered("n", i + 1), b, kButtonAt[i].x, kButtonAt[i].y)));
  }
  clip->offer({obj1Offer(18, "cluepaper1_taken", kFrames, {100, 250}, 100)});
  // The clip stores the callbacks below, so they take this plain pointer; holding the shared one
  // would make the clip keep itself alive.
  Clip41* raw = clip.get();
  auto press = [raw, sv, buttons](int i) {
    PuzzleFields& f = puzzleFields();
    sv->playsound("Dunmarrow _click");
    buttons[static_cast<std::size_t>(i)]->gotoAndStop(2);
    f.st += level_runtime::numbered("n", i + 1);
    // A wrong press is dropped with the rest of the entry and does not count as the first of a new
    // one.
    if (!entryStillRight(f.st, kStrs)) {
      f.st.clear();
      for (auto* b : buttons) b->gotoAndStop(1);
      return;
    }
    // Without the clue flag a complete entry just stays, and the next press overruns the target
    // and clears it.
    if (f.st == kStrs && sv->flag("Clue7_Saw")) {
      for (auto* b : buttons) raw->unarm(*b);
      sv->setFlag("num11_Corrected", true);
      sv->playsound("Dunmarrow _sliding");
      // Playing starts at 2 because frame 1 holds the action that stops the clip.
      raw->gotoAndPlay(2);
    }
  };
  clip->onFirst([raw, sv, buttons, press] {
    raw->stop();
    if (sv->flag("num11_Corrected")) {
      raw->gotoAndStop(kFrames);
      return;
    }
    for (int i = 0; i < 6; ++i) {
      engine::Clip* b = buttons[static_cast<std::size_t>(i)];
      b->gotoAndStop(1);
      raw->arm(*b, [press, i] { press(i); });
    }
  });
  clip->onLast([raw, sv, buttons] {
    raw->stop();
    for (auto* b : buttons) b->visible = false;
    sv->enabletrue();
    if (sv->currentScene() == "zoom16") sv->setHintVisible(16, false);
  });
  return clip;
}

Ptr bellSequence(Services& s) {
  constexpr int kFrames = 8;
  constexpr int kButtonFrames = 5;
  auto clip = engine::make<Clip41>(s, kFrames, kBox, [](Canvas& c, const engine::Clip& self) {
    double p = progress(self.currentFrame(), 1, kFrames);
    stoneWall(c, {0, 0, 300, 440}, rgb(0x5e6470));
    // A drawer under the bells slides out when the tune is right.
    fill(c, {40, 300, 220, 110}, rgb(0x1a120c), 8);
    Rect drawer{40, 300 + p * 20, 220, 110 - p * 90};
    planks(c, drawer, rgb(0x7a4a22), 8);
  });
  clip->setName("m2zoom27");
  Services* sv = &s;
  std::vector<engine::Clip*> buttons;
  // Holds the owning pointers until the bells are added to the clip further down; buttons has only
  // plain ones.
  std::vector<std::pair<std::shared_ptr<engine::Clip>, engine::Point>> bellParts;
  for (int i = 0; i < 4; ++i) {
    auto b = engine::make<engine::Clip>(kButtonFrames);
    b->setArtRect({0, 0, 100, 110});
    b->setPainter([i](Canvas& c, const engine::Clip& self) {
      double press = self.currentFrame() == 1 ? 0 : progress(self.currentFrame(), 2, 3);
      paintBell(c, i, press);
    });
    buttons.push_back(b.get());
    // Fills a grid of two columns row by row: i = 3 lands at x 160, y 165.
    double x = 40 + (i % 2) * 120, y = 40 + (i / 2) * 125;
    bellParts.push_back({b, {x, y}});
  }
  clip->offer({obj1Offer(16, "diamondsymble2_taken", kFrames, {105, 300}, 90)});
  Clip41* raw = clip.get();
  auto press = [raw, sv](int i, engine::Clip* b) {
    PuzzleFields& f = puzzleFields();
    b->gotoAndPlay(2);
    f.st2 += level_runtime::numbered("m", i + 1);
    if (!entryStillRight(f.st2, kStrs2)) {
      // The bells need no reset here, since each one returns to frame 1 through its own last-frame
      // action.
      f.st2.clear();
      return;
    }
    if (f.st2 == kStrs2 && sv->flag("Clue10_Saw")) {
      // Finds the bells by the names m1 to m4 given when they are added, so the two places must
      // agree.
      for (int k = 0; k < 4; ++k)
        if (auto* other = raw->childByName(level_runtime::numbered("m", k + 1))) raw->unarm(*other);
      sv->setFlag("num12_Corrected", true);
      sv->visiblefalse(19);
      sv->playsound("Dunmarrow _sliding");
      raw->gotoAndPlay(2);
    }
  };
  for (int i = 0; i < 4; ++i) {
    engine::Clip* b = buttons[static_cast<std::size_t>(i)];
    b->setFrameAction(1, [b] { b->stop(); });
    // The bell rings at the end of its swing and comes back up by itself.
    b->setFrameAction(kButtonFrames, [raw, sv, b] {
      b->stop();
      sv->playsound("Dunmarrow _click");
      raw->later(500, [b] { b->gotoAndStop(1); });
    });
  }
  for (std::size_t i = 0; i < bellParts.size(); ++i)
    addNamed(*clip, level_runtime::numbered("m", static_cast<long long>(i) + 1), bellParts[i].first,
             bellParts[i].second.x, bellParts[i].second.y);
  clip->onFirst([raw, sv, buttons, press] {
    raw->stop();
    if (sv->flag("num12_Corrected")) {
      raw->gotoAndStop(kFrames);
      return;
    }
    for (int i = 0; i < 4; ++i) {
      engine::Clip* b = buttons[static_cast<std::size_t>(i)];
      b->gotoAndStop(1);
      raw->arm(*b, [press, i, b] { press(i, b); });
    }
  });
  clip->onLast([raw, sv] {
    raw->stop();
    sv->enabletrue();
    if (sv->currentScene() == "zoom27") sv->setHintVisible(12, false);
  });
  return clip;
}

}  // namespace level41::devices
