/*
 * Gathers what the runtime needs to run level 41 into one LevelDefinition: settings, flags,
 * scenes, items, drop rules and sounds. definition() is the way in for the module; it calls
 * makeDefinition once, which applies the settings and then fills in the tables. itemTable feeds
 * both the saved flags and the hover names, so an item is added there first. The parts are tied
 * together by plain strings (flags, clip names, sounds), which have to match letter for letter
 * across the level.
 */
#include "levels/level41/level41_definition.h"

#include "level_runtime/level_controller.h"
#include "level_runtime/text_util.h"
#include "levels/level41/item_art.h"
#include "levels/level41/level41_sounds.h"
#include "levels/level41/level41_strings.h"
#include "levels/level41/puzzle_fields.h"
#include "levels/level41/scenes.h"

namespace level41 {

using level_runtime::DropForm;
using level_runtime::DropKind;
using level_runtime::DropRule;
using level_runtime::FrameRef;
using level_runtime::ReceiverPart;

// The rows run from 1 to 19 without a gap, and makeDefinition relies on that order. The flag
// spellings are keys, odd or not: the lock table also says "tarch2_taken" and "traiangle3_taken",
// so a respelling has to reach both.
const std::vector<ItemInfo>& itemTable() {
  static const std::vector<ItemInfo> items = {
      {1, "torch", "tarch1_taken"},           {2, "torch", "tarch2_taken"},
      {3, "torch", "tarch3_taken"},           {4, "torch", "tarch4_taken"},
      {5, "magnifier", "magnifier_taken"},    {6, "button", "button_taken"},
      {7, "diamond", "diamond_taken"},        {8, "symbol", "square1_taken"},
      {9, "symbol", "square2_taken"},         {10, "symbol", "star_taken"},
      {11, "symbol", "traiangle1_taken"},     {12, "symbol", "traiangle2_taken"},
      {13, "symbol", "traiangle3_taken"},     {14, "symbol", "circle_taken"},
      {15, "symbol", "diamondsymble1_taken"}, {16, "symbol", "diamondsymble2_taken"},
      {17, "symbol", "diamondsymble3_taken"}, {18, "clue paper", "cluepaper1_taken"},
      {19, "clue paper", "cluepaper2_taken"},
  };
  return items;
}

level_runtime::StateSchema stateSchema() {
  level_runtime::StateSchema s;
  s.flags = {"button_clicked", "switch_on", "book_click", "door1_open"};
  // Builds "Clue1_Saw" to "Clue11_Saw"; the lock gates ask for these by name. The next two loops
  // build "num1_Corrected" and "i1_hit" in the same manner.
  for (int n = 1; n <= 11; ++n)
    s.flags.push_back(level_runtime::cat(level_runtime::numbered("Clue", n), "_Saw"));
  for (int n = 1; n <= 13; ++n)
    s.flags.push_back(level_runtime::cat(level_runtime::numbered("num", n), "_Corrected"));
  // Stops at 17 because items 18 and 19, the clue papers, are examined and have no drop rule.
  for (int n = 1; n <= 17; ++n)
    s.flags.push_back(level_runtime::cat(level_runtime::numbered("i", n), "_hit"));
  for (const ItemInfo& item : itemTable()) s.flags.push_back(item.takenFlag);
  s.rollCount = 16;
  return s;
}

namespace {

// The code is given just for the keyed rule, where a part names the item it takes. The ordered
// rules leave it empty.
ReceiverPart part(std::string flag, std::string play, std::string code = "") {
  ReceiverPart p;
  p.flag = std::move(flag);
  p.play = std::move(play);
  p.code = std::move(code);
  return p;
}

DropRule ordered(std::vector<std::string> codes, std::string scene, std::string target,
                 std::string hit, std::vector<ReceiverPart> parts) {
  DropRule r;
  r.codes = std::move(codes);
  r.scene = std::move(scene);
  // Copied, not moved, since target is needed again for finishPlay below.
  r.target = target;
  r.hit = std::move(hit);
  r.ready = FrameRef::named("s1");
  r.form = DropForm::Ordered;
  r.parts = std::move(parts);
  r.finishPlay = target;
  r.finishDelayMs = 300;
  return r;
}

}  // namespace

std::vector<DropRule> dropRules() {
  std::vector<DropRule> rules;
  {
    // The magnifier reveals the hidden code and stays in the inventory.
    DropRule r;
    r.codes = {"i5"};
    r.scene = "zoom4";
    r.target = "m1zoom4";
    r.ready = FrameRef::named("s1");
    r.kind = DropKind::Keep;
    r.doneFlag = "i5_hit";
    r.lock = true;
    rules.push_back(r);
  }
  {
    DropRule r;
    r.codes = {"i7"};
    r.scene = "zoom33";
    r.target = "m2zoom33";
    r.hit = "m2zoom33/m2zoom33a";
    r.ready = FrameRef::named("s1");
    r.doneFlag = "i7_hit";
    r.play = "m2zoom33/A";
    rules.push_back(r);
  }
  rules.push_back(
      ordered({"i11", "i12"}, "zoom23", "m2zoom23", "",
              {part("i11_hit", "m2zoom23/m2zoom23a"), part("i12_hit", "m2zoom23/m2zoom23b")}));
  rules.push_back(
      ordered({"i15", "i16"}, "zoom29", "m2zoom29", "",
              {part("i15_hit", "m2zoom29/m2zoom29a"), part("i16_hit", "m2zoom29/m2zoom29b")}));
  // The scene is zoom10 while the clip is m1zoom8: scene and clip numbers need not agree, so
  // neither can be worked out from the other.
  rules.push_back(
      ordered({"i1", "i2", "i3", "i4"}, "zoom10", "m1zoom8", "m1zoom8/m1zoom81",
              {part("i1_hit", "m1zoom8/m1zoom8a"), part("i2_hit", "m1zoom8/m1zoom8b"),
               part("i3_hit", "m1zoom8/m1zoom8c"), part("i4_hit", "m1zoom8/m1zoom8d")}));
  {
    // Starts from the ordered form for its shared fields, then switches to Keyed. Each part
    // repeats its item's code, so i8 belongs to part B wherever it stands in the list.
    DropRule r = ordered(
        {"i10", "i8", "i13", "i9", "i17", "i14"}, "zoom32", "m2zoom32", "m2zoom32/m2zoom32a",
        {part("i10_hit", "m2zoom32/A", "i10"), part("i8_hit", "m2zoom32/B", "i8"),
         part("i13_hit", "m2zoom32/C", "i13"), part("i9_hit", "m2zoom32/D", "i9"),
         part("i17_hit", "m2zoom32/E", "i17"), part("i14_hit", "m2zoom32/F", "i14")});
    r.form = DropForm::Keyed;
    r.finishSound = "Dunmarrow _sliding";
    rules.push_back(r);
  }
  {
    DropRule r;
    r.codes = {"i6"};
    r.scene = "zoom24";
    r.target = "m2zoom24/m2zoom24D";
    // This rule waits for frame 1 itself, where the others wait for the frame labelled "s1".
    r.ready = FrameRef::at(1);
    r.doneFlag = "i6_hit";
    rules.push_back(r);
  }
  return rules;
}

void applySettings(level_runtime::LevelDefinition& d) {
  d.number = 41;
  d.startFrame = 1;
  d.instFrame = 11;
  d.gameFrame = 21;
  d.congFrame = 99;
  d.recordHolderOnce = true;
  d.startButtons = level_runtime::ButtonInput::Press;
  d.startClickSound = "click1";
  d.startDelayMs = 0;
  d.playButton = "btnPlay";
  d.continueButton = "btnContinue";
  d.instBackArmedAtEnd = true;
  d.navigationSound = "click1";
  d.routes = level_runtime::sameNameRoutes({"main", "main1", "main2", "main3"});
  d.zoomRule = level_runtime::ZoomRule::Prefix;
  d.viewportHeight = 450;
  d.hoverEmptiedOnLeave = true;
  d.scrollBarFromArt = true;
  d.clockWritesSaved = false;
  d.paidHints = true;
  d.hintCount = 16;
  d.scoreBonus = 0;
  d.congHostCalls = level_runtime::CongHostCalls::ShareFromNotice;
  d.interfaceButtons = {true, true, true, 2, true, true};
  d.linkUrl = "https://social.quarrowin.example/quarrowin";
  // Sound names are looked up as written in sounds(), including the space before the underscore.
  d.clipStyle.clickSound = "Dunmarrow _click";
  d.clipStyle.takeOnPress = true;
  // Goes with the locks' wheels, which are made with 10 frames but show 1 to 9.
  d.clipStyle.wheelSkipsLastFrame = true;
  d.clipStyle.lockAtSolve = true;
  d.clipStyle.solveDelayMs = 400;
}

level_runtime::LevelDefinition makeDefinition() {
  level_runtime::LevelDefinition d;
  applySettings(d);
  // Keeps a pointer to the text, so the table behind text() has to outlive the definition.
  d.title = &text("level_title");
  d.state = stateSchema();
  d.scenes = sceneDefinitions();
  d.drawItem = drawItem;
  // The empty first entry stands in for picture 0, so that a name's index equals its picture
  // number: index 5 is "magnifier". Names are added by position, not by the picture field, hence
  // the need for an unbroken table.
  d.itemNames = {""};
  for (const ItemInfo& item : itemTable()) d.itemNames.push_back(item.name);
  // The first paper opens the tallies clue, the second the bell tune.
  d.examine = {{"i18", "iner1"}, {"i19", "iner2"}};
  d.drops = dropRules();
  // The colour buttons' entry starts again after the back button and after a
  // clue paper is pressed.
  d.onBackButton = [](level_runtime::LevelController&) { puzzleFields().st.clear(); };
  d.onExaminePress = [](level_runtime::LevelController&) { puzzleFields().st.clear(); };
  d.sounds = sounds();
  return d;
}

std::shared_ptr<const level_runtime::LevelDefinition> definition() {
  // A function-local static is built on the first call, and by one thread if several arrive
  // together. Later calls share the same constant object.
  static const auto made = std::make_shared<const level_runtime::LevelDefinition>(makeDefinition());
  return made;
}

}  // namespace level41
