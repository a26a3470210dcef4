/*
 * Paints the fixed scenery and the small pictures that serve as buttons in the rooms.
 * `drawBackdrop` picks a base by scene kind and then adds details by label, in painter's order, so
 * later shapes cover earlier ones. `drawMiniature` draws the object behind a button, scaled to the
 * box it is given. Both share helpers for the dot painting and the arrow board, which keeps a clue
 * the same in the room and in its close-up. Many coordinates line up by hand with the button and
 * item boxes in the scene table.
 */
#include "levels/level81/scene_art.h"

#include <cmath>

#include "level_runtime/screen_art.h"
#include "levels/level81/art_kit.h"
#include "levels/level81/item_art.h"

namespace level81 {

using namespace kit;
using level_runtime::SceneKind;
namespace layout = level_runtime::layout;

namespace {

Color wallOf(const std::string& label) {
  // Close-ups take the wall colour of the room they belong to.
  static const char* room1[] = {"main1",  "zoom4",  "zoom5",  "zoom9",  "zoom10",
                                "zoom13", "zoom15", "zoom19", "zoom20", "zoom21",
                                "zoom24", "zoom25", "zoom28"};
  // A close-up added to the level has to be listed here or in `room1` to match its room; otherwise
  // it gets the last colour below, the one `main2` and its close-ups use.
  static const char* room3[] = {"main3", "zoom2", "zoom3", "zoom6", "zoom8", "zoom14", "zoom18"};
  for (const char* l : room1)
    if (label == l) return rgb(0xd9b779);
  for (const char* l : room3)
    if (label == l) return rgb(0x8fae88);
  if (label == "main4") return rgb(0xa99ac0);
  return rgb(0x8ea4b8);
}

// The wall takes the upper 74 percent of the scene and the floor the rest, so both follow the
// scene area if it changes.
void roomBackdrop(Canvas& c, const Color& wall) {
  const Rect a = layout::kSceneArea;
  Rect upper{a.x, a.y, a.w, a.h * 0.74};
  Rect floor{a.x, upper.bottom(), a.w, a.h - upper.h};
  vgrad(c, upper, lighter(wall, 0.12), darker(wall, 0.12));
  for (double x = a.x + 24; x < a.right(); x += 48)
    line(c, {x, upper.y}, {x, upper.bottom()}, withAlpha(darker(wall, 0.2), 0.25), 2);
  vgrad(c, floor, rgb(0x7a5230), rgb(0x3d2a17));
  for (int i = 1; i < 6; ++i)
    line(c, {a.x + a.w * i / 6.0, floor.y}, {a.x + a.w * (i - 3) / 3.0 + a.w / 2, floor.bottom()},
         rgb(0x2b1d0e, 0.4), 2);
  // The skirting is painted last so that it covers the lower ends of the wall lines.
  fill(c, {a.x, upper.bottom() - 10, a.w, 10}, rgb(0x5a3818));
}

void closeUpBackdrop(Canvas& c, const Color& wall) {
  const Rect a = layout::kSceneArea;
  // The light sits at 40 percent of the height and fades outwards, which draws the eye to the
  // object in the middle.
  fill(c, a,
       Paint::radial(a.center().x, a.y + a.h * 0.4, a.h * 0.75,
                     {{0, lighter(wall, 0.15)}, {1, darker(wall, 0.45)}}));
  Rect shelf{a.x, a.y + a.h - 150, a.w, 150};
  vgrad(c, shelf, rgb(0x8a5a2b), rgb(0x4a2c14));
  fill(c, {shelf.x, shelf.y, shelf.w, 8}, rgb(0xa8743c));
  outline(c, {a.x + 4, a.y + 4, a.w - 8, a.h - 8}, rgb(0x2b1d0e, 0.6), 4);
}

// ---- Clues painted on close-ups ------------------------------------------------

void dotPainting(Canvas& c, const Rect& r) {
  fill(c, r, rgb(0x7a4a22), 6);
  Rect canvas{r.x + 14, r.y + 14, r.w - 28, r.h - 28};
  fill(c, canvas, rgb(0xf8f1dc));
  // The number of dots in a row is the clue, read together with the row's colour. Both arrays are
  // indexed by the same row, so they must be reordered together.
  const int rows[4] = {8, 8, 6, 7};
  const Color colours[4] = {rgb(0xc2412d), rgb(0x2f6fb5), rgb(0x3f9b4f), rgb(0x8e44ad)};
  for (int row = 0; row < 4; ++row) {
    double y = canvas.y + canvas.h * (row + 0.5) / 4;
    // Spacing is fixed for eight dots (seven gaps), so shorter rows end early instead of spreading
    // out. The radius is capped at 10: the close-up's inner height of 272 reaches the cap, while
    // the 80-high miniature has 52 inside and gets about 3.7.
    for (int i = 0; i < rows[row]; ++i)
      disc(c, {canvas.x + 16 + i * (canvas.w - 32) / 7.0, y}, std::min(10.0, canvas.h / 14),
           colours[row]);
  }
}

void arrowBoard(Canvas& c, const Rect& r) {
  wood(c, r, rgb(0xa87a4a), 8);
  Rect cork{r.x + 12, r.y + 12, r.w - 24, r.h - 24};
  fill(c, cork, rgb(0xc89a62), 4);
  // Multiplying by 53 and 31 and wrapping at the cork's edges scatters the specks without random
  // numbers, so they stay put from one redraw to the next.
  for (int i = 0; i < 30; ++i)
    disc(c, {cork.x + std::fmod(i * 53.0, cork.w), cork.y + std::fmod(i * 31.0, cork.h)}, 1.6,
         rgb(0x8a6438));
  Rect note{cork.x + 14, cork.y + 14, cork.w - 28, cork.h * 0.55};
  fill(c, note, rgb(0xfdf6e3), 3);
  disc(c, {note.center().x, note.y + 8}, 5, rgb(0xc2412d));
  const int code[4] = {4, 2, 4, 2};
  // Four equal cells after a margin of 10 on both sides: a 280-wide board leaves a note 228 wide
  // and cells of 52.
  double w = (note.w - 20) / 4;
  for (int i = 0; i < 4; ++i)
    glyph(c, Glyphs::Arrows, code[i], {note.x + 10 + i * w, note.y + 22, w, note.h - 32},
          rgb(0x2f6fb5));
}

void numberCard(Canvas& c, const Rect& r) {
  shadow(c, {r.x, r.bottom() - 14, r.w, 30}, 0.4);
  fill(c, r, rgb(0xfdf6e3), 8);
  outline(c, r, rgb(0x9a8a66), 3, 8);
  // The size 54 is fixed and does not shrink with the box, so a much smaller card would need its
  // own size.
  text(c, "2 5 7 6", {r.x, r.y + 20, r.w, r.h - 40}, 54, rgb(0x8a3a5a));
}

// Proportions are fractions of the box, so one routine serves lock boxes of different shapes;
// `wheels` sets how many windows share the plate.
void lockBox(Canvas& c, const Rect& r, const Color& body, int wheels) {
  shadow(c, {r.x, r.bottom() - r.h * 0.12, r.w, r.h * 0.24});
  metal(c, r, body, 6);
  Rect plate{r.x + r.w * 0.08, r.y + r.h * 0.1, r.w * 0.84, r.h * 0.3};
  fill(c, plate, darker(body, 0.45), 4);
  for (int i = 0; i < wheels; ++i) {
    // An 80-wide box has a plate of 67.2, so four wheels get 16.8 apiece, less 4 for the gaps.
    double w = plate.w / wheels;
    fill(c, {plate.x + i * w + 2, plate.y + 3, w - 4, plate.h - 6}, rgb(0xf0f0ea), 2);
  }
  outline(c, {r.x + r.w * 0.15, r.y + r.h * 0.48, r.w * 0.7, r.h * 0.44}, darker(body, 0.4), 2, 4);
}

void cupboardMini(Canvas& c, const Rect& r, const Color& body) {
  shadow(c, {r.x, r.bottom() - 12, r.w, 24});
  wood(c, r, body, 6);
  outline(c, {r.x + 8, r.y + 8, r.w - 16, r.h - 16}, darker(body, 0.4), 2, 4);
  disc(c, {r.right() - 18, r.center().y}, 5, rgb(0xc9a94a));
}

}  // namespace

void drawBackdrop(Canvas& c, const std::string& label, SceneKind kind) {
  Color wall = wallOf(label);
  // Inner views take the runtime's own background and leave early, so the room and close-up bases
  // are not painted over it.
  if (kind == SceneKind::Inner) {
    level_runtime::drawSceneBackground(c, SceneKind::Inner);
    if (label == "iner4") {
      // A tray where the pencils are dropped, above the four sharpeners.
      Rect tray{20, 230, 292, 110};
      // The tray covers the same rectangle as the drop area `phit` in the scene table; moving one
      // means moving the other.
      fill(c, tray, rgb(0x6b4423), 12);
      outline(c, tray, rgb(0xf6ead0, 0.7), 3, 12);
      // Slots start at x = 34, 104, 174 and 244, and the last ends at 298, inside the tray's right
      // edge of 312.
      for (int i = 0; i < 4; ++i) {
        Rect slot{34.0 + i * 70, 252, 54, 66};
        fill(c, slot, rgb(0x3a2412), 6);
        // A faint pencil in the pair's colour hints at which pencil belongs there; pairs count
        // from 1, hence `i + 1`.
        drawPencil(c, slot, withAlpha(pairColour(i + 1), 0.35), false);
      }
      fill(c, {14, 370, 304, 110}, rgb(0x3a2a1a, 0.6), 10);
    }
    if (label == "iner7") {
      fill(c, {50, 470, 232, 18}, rgb(0x8a5a2b), 6);
    }
    return;
  }
  if (kind == SceneKind::Room) {
    roomBackdrop(c, wall);
    if (label == "main4") {
      // The window wall: a window with the garden, a plant and a rug.
      Rect window{76, 170, 180, 200};
      fill(c, window, rgb(0x5a3818), 6);
      vgrad(c, {window.x + 12, window.y + 12, window.w - 24, window.h - 24}, rgb(0x9fd4ff),
            rgb(0xe8f6ff));
      // The lawn starts 140 below the window's top and ends 12 above its bottom, flush with the
      // glass; the bars follow so that they cross it.
      fill(c, {window.x + 12, window.y + 140, window.w - 24, 48}, rgb(0x6fbf5a));
      line(c, {window.center().x, window.y + 12}, {window.center().x, window.bottom() - 12},
           rgb(0x5a3818), 8);
      line(c, {window.x + 12, window.center().y}, {window.right() - 12, window.center().y},
           rgb(0x5a3818), 8);
      fill(c, {40, 480, 60, 70}, rgb(0xa8502a), 8);
      // Odd leaves stand 20 higher than even ones, giving the plant an uneven top.
      for (int i = 0; i < 5; ++i)
        oval(c, {34.0 + i * 12, 420.0 - (i % 2) * 20, 30, 70}, rgb(0x3f8f3f));
      oval(c, {110, 600, 200, 60}, rgb(0x9a3a3a));
    }
    if (label == "main1") {
      // A kitchen counter under the oven.
      fill(c, {110, 452, 222, 18}, rgb(0x8a5a2b), 4);
    }
    if (label == "main2") {
      // A ledge directly below the `zoom22` button, whose box ends at y = 510.
      fill(c, {112, 512, 116, 10}, rgb(0x5a3818), 3);
    }
    return;
  }
  // What remains is a close-up. A label without a block below shows just this base, and its
  // content comes from the scene's clips and items.
  closeUpBackdrop(c, wall);
  if (label == "zoom1") dotPainting(c, {36, 190, 260, 300});
  if (label == "zoom12") arrowBoard(c, {26, 150, 280, 360});
  if (label == "zoom25") numberCard(c, {36, 260, 260, 180});
  if (label == "zoom3") {
    wood(c, {30, 360, 272, 140}, rgb(0x9a6a3a), 8);
    fill(c, {50, 380, 232, 80}, rgb(0x3a2412), 6);
  }
  // A hook and cord for the mirror, which is a separate item drawn over the cord's lower end.
  if (label == "zoom6") {
    fill(c, {150, 170, 32, 20}, rgb(0x8c8c84), 4);
    line(c, {166, 190}, {166, 230}, rgb(0x8c8c84), 6);
  }
  // The board's top at y = 420 lies above the lower edge of the sharpener's box (440), so the item
  // looks as if it rests on the wood.
  if (label == "zoom15" || label == "zoom17") {
    Color top = label == "zoom15" ? rgb(0x8a5a2b) : rgb(0x6a4a8a);
    wood(c, {26, 420, 280, 40}, top, 6);
  }
  if (label == "zoom22") {
    oval(c, {30, 440, 272, 70}, rgb(0xa86a3a));
    oval(c, {40, 446, 252, 54}, rgb(0xf6ead0));
  }
  if (label == "zoom19") fill(c, {10, 600, 312, 14}, rgb(0x6a4a2a), 4);
}

// The first matching name draws and returns. A name without a branch draws nothing, so a new
// button needs one here to show a picture.
void drawMiniature(Canvas& c, const std::string& t, const Rect& r) {
  if (t == "main1" || t == "main2" || t == "main3" || t == "main4") {
    fill(c, r, rgb(0x000000, 0.35), r.w / 2);
    // The direction comes from the position, not from the target: the left corner arrow at x = 8
    // gets 3, the right one at x = 268 gets 1.
    engine::art::arrow(c, {r.x + 12, r.y + 12, r.w - 24, r.h - 24}, r.x < 160 ? 3 : 1,
                       rgb(0xffffff));
    return;
  }
  // These boxes differ in body colour and number of wheels: three for `zoom21`, one for `zoom23`,
  // four for the others.
  if (t == "zoom2") return lockBox(c, r, rgb(0x8a5a2b), 4);
  if (t == "zoom7") return lockBox(c, r, rgb(0x6d7f8c), 4);
  if (t == "zoom9") return lockBox(c, r, rgb(0x5a6e4a), 4);
  if (t == "zoom13") return lockBox(c, r, rgb(0x9a4a3a), 4);
  if (t == "zoom14") return lockBox(c, r, rgb(0x4a7fa0), 4);
  if (t == "zoom18") return lockBox(c, r, rgb(0x7a5a9a), 4);
  if (t == "zoom21") return lockBox(c, r, rgb(0xa07a3a), 3);
  if (t == "zoom23") return lockBox(c, r, rgb(0x3a8a7a), 1);
  if (t == "zoom26") return lockBox(c, r, rgb(0x8a3a5a), 4);
  if (t == "zoom5") return cupboardMini(c, r, rgb(0x9a6a3a));
  if (t == "zoom10") return cupboardMini(c, r, rgb(0x6a7a8a));
  if (t == "zoom24") return cupboardMini(c, r, rgb(0x4a7a4a));
  if (t == "zoom1") return dotPainting(c, r);
  if (t == "zoom12") return arrowBoard(c, r);
  if (t == "zoom4" || t == "zoom8") {
    metal(c, r, rgb(0x8c8c84), 6);
    disc(c, {r.center().x, r.y + r.h * 0.3}, r.w * 0.18, rgb(0x141414));
    fill(c, {r.x + r.w * 0.2, r.y + r.h * 0.55, r.w * 0.6, r.h * 0.35}, rgb(0x9a9a92), 3);
    return;
  }
  if (t == "zoom28") {
    vgrad(c, r, rgb(0xf4f4ee), rgb(0xc8c8c0), 5);
    outline(c, r, rgb(0x7a7a72), 1.5, 5);
    fill(c, {r.center().x - 6, r.y + r.h * 0.35, 12, r.h * 0.5}, rgb(0x333333), 4);
    return;
  }
  if (t == "zoom19") {
    metal(c, r, rgb(0x5a5f66), 8);
    fill(c, {r.x + 12, r.y + 30, r.w - 24, r.h - 42}, rgb(0x23262a), 6);
    // Red sits between two greens, the same order in which `OvenClip` expects its buttons to be
    // pressed.
    for (int i = 0; i < 3; ++i)
      disc(c, {r.x + r.w * 0.55 + i * 14, r.y + 15}, 5, i == 1 ? rgb(0xc2412d) : rgb(0x3f9b4f));
    return;
  }
  if (t == "zoom20") {
    wood(c, r, rgb(0x7a4a22), 6);
    fill(c, {r.x, r.y + r.h * 0.25, r.w, 6}, rgb(0xc9a94a));
    disc(c, {r.x + r.w * 0.3, r.y + r.h * 0.62}, r.h * 0.14, rgb(0x140b05));
    disc(c, {r.x + r.w * 0.7, r.y + r.h * 0.62}, r.h * 0.14, rgb(0x140b05));
    return;
  }
  // Just the lower 30 percent is painted, because the sharpener lying there is a room item drawn
  // on top.
  if (t == "zoom15") return wood(c, {r.x, r.y + r.h * 0.7, r.w, r.h * 0.3}, rgb(0x8a5a2b), 3);
  if (t == "zoom17") {
    wood(c, {r.x, r.y + r.h * 0.35, r.w, r.h * 0.65}, rgb(0x6a4a8a), 4);
    outline(c, {r.x + 10, r.y + r.h * 0.5, r.w - 20, r.h * 0.35}, rgb(0x3a2a4a), 2, 3);
    return;
  }
  if (t == "zoom22") {
    oval(c, {r.x, r.y + r.h * 0.55, r.w, r.h * 0.25}, rgb(0xa86a3a));
    fill(c, {r.center().x - 5, r.y + r.h * 0.75, 10, r.h * 0.25}, rgb(0x6a4420));
    return;
  }
  if (t == "zoom16") {
    fill(c, {r.x + 4, r.y + r.h * 0.78, r.w - 8, r.h * 0.22}, rgb(0x8a5a2b), 3);
    // The shelf goes first so that the elephant stands in front of it.
    return drawElephant(c, {r.x + r.w * 0.1, r.y + r.h * 0.12, r.w * 0.84, r.h * 0.66});
  }
  if (t == "zoom11") {
    wood(c, r, rgb(0x6b4423), 6);
    // Integer arithmetic lays out a 2 by 2 grid: `i % 2` is the column and `i / 2` the row.
    for (int i = 0; i < 4; ++i)
      fill(c,
           {r.x + 8 + (i % 2) * r.w * 0.5, r.y + 8 + (i / 2) * r.h * 0.5, r.w * 0.38, r.h * 0.38},
           rgb(0x5f9fd0), 3);
    return;
  }
  // A 14-pixel nail is enough, since the mirror hanging from it is an item of its own and
  // disappears when taken.
  if (t == "zoom6") {
    line(c, {r.center().x, r.y}, {r.center().x, r.y + 14}, rgb(0x8c8c84), 4);
    return;
  }
  if (t == "zoom3") {
    wood(c, {r.x, r.y + r.h * 0.4, r.w, r.h * 0.6}, rgb(0x9a6a3a), 4);
    return;
  }
  if (t == "zoom27") {
    fill(c, r, rgb(0x4a2c14), 6);
    wood(c, {r.x + 8, r.y + 8, r.w - 16, r.h - 8}, rgb(0x8a5a2b), 4);
    disc(c, {r.right() - 22, r.center().y}, 7, rgb(0xf2c14e));
    return;
  }
}

}  // namespace level81
