/*
 * Holds the level's item data as tables: what an item is called, which flag marks it taken, which
 * view it opens, where it can be dropped and when it leaves the inventory. A picture number from 1
 * to 27 ties them together, as an index into the first two tables and as an item code such as
 * `i14` in the others. Flags, scenes and targets are matched as plain strings that scene and clip
 * code spells again, so a rename has to reach both sides.
 */
#include "levels/level81/item_table.h"

#include "level_runtime/level_data.h"
#include "level_runtime/text_util.h"

namespace level81 {

using level_runtime::DropKind;
using level_runtime::DropRule;
using level_runtime::ExhaustedRule;
using level_runtime::FrameRef;
using level_runtime::LevelData;

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The empty entry 0 lets a picture number index it directly: 14 gives "Knife".
const std::vector<std::string>& strInventoryObject() {
  static const std::vector<std::string> names = {
      "",           "Pencil",    "Button",   "Key",      "Screw Driver", "Pencil", "Mirror",
      "Clue Paper", "Button",    "Key",      "Fish",     "Pencil",       "Pencil", "Sharpner",
      "Knife",      "Magnifier", "Sharpner", "Sharpner", "Sharpner",     "Dough",  "Dough",
      "Button",     "Button",    "Scroll",   "Cup",      "Cup",          "Key",    "Key"};
  return names;
}

// Runs parallel to `strInventoryObject`, so a new picture needs an entry at the same index in
// both. The digit at the end of a flag counts within one kind of item and is not the picture
// number: pencils 1, 5, 11 and 12 own `pencil_taken1` to `pencil_taken4`.
const std::vector<std::string>& takenFlags() {
  static const std::vector<std::string> flags = {"",
                                                 "pencil_taken1",
                                                 "button_taken1",
                                                 "key_taken1",
                                                 "sd_taken",
                                                 "pencil_taken2",
                                                 "mirror_taken",
                                                 "clue_taken",
                                                 "button_taken2",
                                                 "key_taken2",
                                                 "fish_taken",
                                                 "pencil_taken3",
                                                 "pencil_taken4",
                                                 "sharpner_taken1",
                                                 "knife_taken",
                                                 "magnifier_taken",
                                                 "sharpner_taken2",
                                                 "sharpner_taken3",
                                                 "sharpner_taken4",
                                                 "bowl_taken",
                                                 "bowl_taken2",
                                                 "button_taken3",
                                                 "button_taken4",
                                                 "scroll_taken",
                                                 "cup_taken1",
                                                 "cup_taken2",
                                                 "key_taken3",
                                                 "finalkey_taken"};
  return flags;
}

// The four sharpeners (13, 16, 17 and 18) share `iner4`, so pressing one of them opens the view
// where all the taken ones stand side by side.
std::map<std::string, std::string> examineTable() {
  return {{"i6", "iner1"},  {"i7", "iner2"},  {"i10", "iner3"}, {"i13", "iner4"}, {"i16", "iner4"},
          {"i17", "iner4"}, {"i18", "iner4"}, {"i20", "iner5"}, {"i23", "iner6"}, {"i24", "iner7"}};
}

namespace {

// One item used once on one target: the target must stand on `ready`, its
// part `hit` must touch the released item, and the use flag must not be set.
DropRule use(int picture, std::string scene, std::string target, std::string hit, std::string flag,
             FrameRef ready = FrameRef::at(1), FrameRef from = FrameRef::at(2)) {
  DropRule r;
  // The code is built from the picture number, so `use(14, ...)` answers to `i14`, the same
  // spelling that `examineTable` and `exhaustedRules` use.
  r.codes = {level_runtime::numbered("i", picture)};
  r.scene = std::move(scene);
  r.target = std::move(target);
  r.hit = std::move(hit);
  r.doneFlag = std::move(flag);
  r.ready = std::move(ready);
  r.from = std::move(from);
  return r;
}

// A pencil is sharpened only in its own sharpener, once that has been taken.
// The sharpener's frame 2, entered at once, runs `checkpencil` before its
// animation goes on.
DropRule pencil(int picture, int pair, std::string sharpenerTaken) {
  // There is no separate hit part and no frame to wait for, because the target `phit` is a bare
  // area over the tray rather than an animated clip.
  DropRule r = use(picture, "iner4", "phit", "", level_runtime::numbered("pencil_hitted", pair),
                   FrameRef::any(), FrameRef::at(2));
  // The drop lands on `phit`, but the clip that has to move is the sharpener of this pair, for
  // instance `s3` for pair 3.
  r.play = level_runtime::numbered("s", pair);
  // The flag name is moved into the lambda, since the rule outlives this call. The flag itself is
  // read when the condition is evaluated, so a sharpener taken later counts.
  r.when = [taken = std::move(sharpenerTaken)](const LevelData& d) { return d.flag(taken); };
  return r;
}

}  // namespace

std::vector<DropRule> dropRules() {
  std::vector<DropRule> rules;
  rules.push_back(use(2, "zoom4", "bmc", "bmc/bhit", "button_hitted1"));
  rules.push_back(use(3, "zoom5", "kmc", "kmc/khit", "key_hitted1"));
  // The mirror waits one frame further on than the default target: it must stand on frame 2 and
  // goes on from frame 3.
  rules.push_back(
      use(4, "iner1", "smc", "smc/shit", "sd_hitted", FrameRef::at(2), FrameRef::at(3)));
  rules.push_back(use(8, "zoom8", "bmc", "bmc/bhit", "button_hitted2"));
  rules.push_back(use(9, "zoom10", "kmc", "kmc/khit", "key_hitted2"));
  DropRule fish = use(14, "iner3", "kmc", "kmc/khit", "knife_hitted");
  fish.kind = DropKind::Keep;  // the knife's slot waits, hidden, for the cut to end
  rules.push_back(fish);
  // The knife has a second use here with its own flag, so cutting in `iner3` does not block
  // cutting in `iner5`.
  DropRule dough = use(14, "iner5", "kmc", "kmc/khit", "knife_hitted2");
  dough.kind = DropKind::Keep;
  rules.push_back(dough);
  rules.push_back(use(15, "iner3", "kmc", "kmc/mhit", "magnifier_hitted", FrameRef::named("a2"),
                      FrameRef::any()));
  // Pair numbers do not follow picture numbers: pencil 11 belongs to sharpener 2 and pencil 5 to
  // sharpener 3. The pair also selects the tray colour drawn in `drawBackdrop`, so the two must
  // stay in step.
  rules.push_back(pencil(1, 1, "sharpner_taken1"));
  rules.push_back(pencil(11, 2, "sharpner_taken2"));
  rules.push_back(pencil(5, 3, "sharpner_taken3"));
  rules.push_back(pencil(12, 4, "sharpner_taken4"));
  // `a2` is the label `OvenClip` stops at once its first button has been pressed, so dough dropped
  // on the closed oven is refused.
  rules.push_back(
      use(19, "zoom19", "bmc", "bmc/bhit", "bowl_hitted", FrameRef::named("a2"), FrameRef::any()));
  DropRule b1 =
      use(21, "zoom20", "bmc", "bmc/bhit", "button_hitted3", FrameRef::at(1), FrameRef::any());
  // Both buttons share the target and its hit part; the separate `play` paths let them go in
  // independently and in either order.
  b1.play = "bmc/b1";
  rules.push_back(b1);
  DropRule b2 =
      use(22, "zoom20", "bmc", "bmc/bhit", "button_hitted4", FrameRef::at(1), FrameRef::any());
  b2.play = "bmc/b2";
  rules.push_back(b2);
  // `chit` is an undrawn area in `iner7`; the clip that shows the result is `c1`, hence the
  // separate `play`.
  DropRule cup = use(25, "iner7", "chit", "", "cup_hitted", FrameRef::any());
  cup.play = "c1";
  rules.push_back(cup);
  rules.push_back(use(26, "zoom24", "cmc", "cmc/khit", "key_hitted3"));
  rules.push_back(use(27, "zoom27", "dmc", "dmc/khit", "finalkey_hitted"));
  return rules;
}

// A row gives the item codes, the flags that show them used up, and the pictures to remove. The
// knife's row lists both of its cuts, and the second dough's row lists the two buttons taken from
// it.
std::vector<ExhaustedRule> exhaustedRules() {
  return {
      {{"i14"}, {"knife_hitted", "knife_hitted2"}, {14}},
      {{"i6"}, {"clue_taken"}, {6}},
      {{"i7"}, {"puzzlesolved2"}, {7}},
      {{"i10"}, {"puzzlesolved4"}, {10}},
      {{"i13", "i16", "i17", "i18"}, {"puzzlesolved7"}, {13, 16, 17, 18}},
      {{"i20"}, {"button_taken3", "button_taken4"}, {20}},
      {{"i23"}, {"puzzlesolved8"}, {23}},
      {{"i24"}, {"puzzlesolved9"}, {24}},
  };
}

}  // namespace level81
