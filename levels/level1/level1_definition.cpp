/*
 * Gathers what sets level 1 apart from the shared runtime into one constant LevelDefinition. Items
 * are known by picture number: itemTable() lists them, `i` plus the number is an item's code in
 * the examine, drop and exhausted tables, and the name plus `_taken` is its flag. stateSchema()
 * has to declare the flags and counters that those tables use, because they refer to one another
 * by plain strings that the compiler can't check. definition() builds the whole on its first call
 * and hands out the same object after that.
 */
#include "levels/level1/level1_definition.h"

#include "level_runtime/level_data.h"
#include "levels/level1/item_art.h"
#include "levels/level1/level1_sounds.h"
#include "levels/level1/level1_strings.h"
#include "levels/level1/names.h"
#include "levels/level1/scene_table.h"

namespace level1 {

using level_runtime::DropForm;
using level_runtime::DropRule;
using level_runtime::FrameRef;
using level_runtime::LevelData;

// Rows must stay in picture order with no gaps, since definition() appends the item names in this
// order and needs position to match picture number. The names also form the taken flags, so a
// changed spelling has to change in exhaustedRules() too.
const std::vector<ItemInfo>& itemTable() {
  static const std::vector<ItemInfo> items = {
      {1, "smallrope", "item_thin_rope"},
      {2, "bigrope", "item_long_rope"},
      {3, "bow", "item_bow"},
      {4, "bowarrow", "item_loaded_bow"},
      {5, "arrow", "item_arrow"},
      {6, "cluepaper1", "item_paper"},
      {7, "cluepaper2", "item_paper"},
      {8, "cluepaper3", "item_paper"},
      {9, "cluepaper4", "item_paper"},
      {10, "hammer", "item_hammer"},
      {11, "key1", "item_brass_key"},
      {12, "key2", "item_silver_key"},
      {13, "key3", "item_iron_key"},
      {14, "light", "item_lamp"},
      {15, "shoe", "item_shoe"},
      {16, "matchbox", "item_matchbox"},
      {17, "chain", "item_chain"},
      {18, "box", "item_box"},
      {19, "knief1", "item_knife"},
      {20, "knief2", "item_knife"},
      {21, "fork", "item_fork"},
      {22, "button1", "item_button"},
      {23, "button2", "item_button"},
      {24, "button3", "item_button"},
      {25, "knieflower1", "item_flower"},
      {26, "knieflower2", "item_flower"},
      {27, "firestick", "item_match"},
      {28, "ston1", "item_stone"},
      {29, "ston2", "item_stone"},
      {30, "ston3", "item_stone"},
      {31, "pot1", "item_blue_pot"},
      {32, "pot2", "item_clay_pot"},
      {33, "ball1", "item_ball"},
      {34, "ball2", "item_ball"},
      {35, "whight1", "item_weight"},
      {36, "whight2", "item_weight"},
      {37, "coin1", "item_coin"},
      {38, "coin2", "item_coin"},
      {39, "coin3", "item_coin"},
      {40, "coin4", "item_coin"},
      {41, "coin5", "item_coin"},
      {42, "coin6", "item_coin"},
      {43, "coin7", "item_coin"},
      {44, "coin8", "item_coin"},
  };
  return items;
}

std::string takenFlag(int picture) {
  for (const ItemInfo& i : itemTable())
    if (i.picture == picture) return std::string(i.name) + "_taken";
  return {};
}

level_runtime::StateSchema stateSchema() {
  level_runtime::StateSchema s;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 10}) s.flags.push_back(named("puzzlesolved", n));
  // These are the 25 items that dropRules() marks with a flag. The other 19 are the eleven in
  // examineTable() and the eight coins, which are counted instead.
  for (int n : {1,  2,  4,  5,  10, 11, 12, 13, 17, 19, 20, 21, 22,
                23, 24, 25, 26, 27, 28, 29, 30, 33, 34, 35, 36})
    s.flags.push_back(named("i", n, "_Hit"));
  for (const char* f : {"Ahit1", "Ahit2", "Ahit3", "Ahit4", "Bhit1", "Bhit2", "Bhit3", "Bhit4",
                        "Bhit5", "Bhit6", "Chit3", "Chit4", "Chit5"})
    s.flags.push_back(f);
  for (const ItemInfo& item : itemTable()) s.flags.push_back(std::string(item.name) + "_taken");
  s.counters = {"cont1", "cont2"};
  s.textCounters = {"cont1", "cont2"};
  s.rollCount = 30;
  return s;
}

// Maps an item's code to the scene that shows it close up. The four paper pieces, i6 to i9, share
// iner6.
std::map<std::string, std::string> examineTable() {
  return {{"i3", "iner1"},  {"i15", "iner2"}, {"i16", "iner3"}, {"i14", "iner4"},
          {"i18", "iner5"}, {"i6", "iner6"},  {"i7", "iner6"},  {"i8", "iner6"},
          {"i9", "iner6"},  {"i31", "iner7"}, {"i32", "iner8"}};
}

namespace {

DropRule single(std::vector<std::string> codes, std::string scene, std::string flag) {
  DropRule r;
  r.codes = std::move(codes);
  r.scene = std::move(scene);
  r.doneFlag = std::move(flag);
  return r;
}

level_runtime::ReceiverPart part(std::string flag, std::string play) {
  level_runtime::ReceiverPart p;
  p.flag = std::move(flag);
  p.play = std::move(play);
  return p;
}

// Codes and parts are parallel lists: in the rules built here, part n carries the flag of code n,
// so i33 goes with i33_Hit and A/b1.
DropRule ordered(std::vector<std::string> codes, std::string scene,
                 std::vector<level_runtime::ReceiverPart> parts, std::string finish) {
  DropRule r;
  r.codes = std::move(codes);
  r.scene = std::move(scene);
  r.form = DropForm::Ordered;
  r.parts = std::move(parts);
  r.finishPlay = std::move(finish);
  return r;
}

// Either box accepts any of the eight coins, i37 to i44, but has a limit of 4, so the two together
// take the whole set.
DropRule coinBox(std::string scene, std::string counter) {
  DropRule r;
  for (int n = 37; n <= 44; ++n) r.codes.push_back(named("i", n));
  r.scene = std::move(scene);
  r.form = DropForm::Counter;
  r.counter = std::move(counter);
  r.limit = 4;
  return r;
}

}  // namespace

std::vector<DropRule> dropRules() {
  std::vector<DropRule> rules;
  rules.push_back(single({"i4"}, "zoom4", "i4_Hit"));     // 1
  rules.push_back(single({"i11"}, "zoom10", "i11_Hit"));  // 2
  rules.push_back(single({"i12"}, "zoom12", "i12_Hit"));  // 3
  rules.push_back(single({"i10"}, "zoom24", "i10_Hit"));  // 4
  rules.push_back(single({"i21"}, "zoom37", "i21_Hit"));  // 5
  DropRule chain = single({"i17"}, "zoom39", "i17_Hit");  // 6
  // Both coin boxes must be full before the chain can be used. The 4 here repeats the limit in
  // coinBox(), so change them together, or this test for equality no longer means a full box.
  chain.when = [](const LevelData& d) {
    return d.counter("cont2") == 4 && d.counter("cont1") == 4;
  };
  rules.push_back(chain);
  rules.push_back(single({"i13"}, "zoom32", "i13_Hit"));  // 7
  rules.push_back(single({"i27"}, "iner4", "i27_Hit"));   // 8
  rules.push_back(ordered({"i33", "i34"}, "iner5",        // 9
                          {part("i33_Hit", "A/b1"), part("i34_Hit", "A/b2")}, "A"));
  rules.push_back(single({"i1"}, "iner1", "i1_Hit"));  // 10
  DropRule arrow = single({"i5"}, "iner1", "i5_Hit");  // 11
  arrow.ready = FrameRef::named("end");
  arrow.from = FrameRef::at(9);
  rules.push_back(arrow);
  DropRule weights;  // 12: keyed by the pan hit, pan A first
  weights.codes = {"i35", "i36"};
  weights.scene = "main3";
  weights.form = DropForm::Keyed;
  {
    level_runtime::ReceiverPart a;
    a.flag = "i35_Hit";
    a.target = "A";
    level_runtime::ReceiverPart b;
    b.flag = "i36_Hit";
    b.target = "B";
    weights.parts = {a, b};
  }
  rules.push_back(weights);
  rules.push_back(
      ordered({"i22", "i23", "i24"}, "zoom23",  // 13
              {part("i22_Hit", "A/b1"), part("i23_Hit", "A/b2"), part("i24_Hit", "A/b3")}, "A"));
  rules.push_back(ordered(
      {"i28", "i29", "i30"}, "zoom28",  // 14
      {part("i28_Hit", "A/A1/b1"), part("i29_Hit", "A/A1/b2"), part("i30_Hit", "A/A1/b3")}, "A"));
  rules.push_back(ordered({"i25", "i26"}, "zoom31",  // 15
                          {part("i25_Hit", "A/b1"), part("i26_Hit", "A/b2")}, "A"));
  DropRule knives;  // 16: keyed by the slot hit
  knives.codes = {"i19", "i20"};
  knives.scene = "zoom29";
  knives.form = DropForm::Keyed;
  {
    level_runtime::ReceiverPart b1;
    b1.flag = "i19_Hit";
    b1.hit = "A/b1";
    level_runtime::ReceiverPart b2;
    b2.flag = "i20_Hit";
    b2.hit = "A/b2";
    knives.parts = {b1, b2};
  }
  knives.when = [](const LevelData& d) { return d.flag("Bhit6"); };
  rules.push_back(knives);
  // Scene zoom29 serves both this rope and the two knives of rule 16, so the rule names its own
  // target, A/uground, apart from the knife slots A/b1 and A/b2. Both rules wait for Bhit6.
  DropRule rope = single({"i2"}, "zoom29", "i2_Hit");  // 17
  rope.target = "A/uground";
  rope.ready = FrameRef::named("end");
  rope.from = FrameRef::at(16);
  rope.when = [](const LevelData& d) { return d.flag("Bhit6"); };
  rules.push_back(rope);
  rules.push_back(coinBox("zoom40", "cont1"));  // 18
  rules.push_back(coinBox("zoom41", "cont2"));  // 19
  return rules;
}

// Each row holds an item that can be examined, the taken flags that go with it and the item's
// picture number. The blue pot, i31, lists three coins, coin3 to coin5, and the clay pot, i32, the
// next three.
std::vector<level_runtime::ExhaustedRule> exhaustedRules() {
  return {
      {{"i3"}, {"bowarrow_taken"}, {3}},
      {{"i15"}, {"key2_taken"}, {15}},
      {{"i16"}, {"firestick_taken"}, {16}},
      {{"i18"}, {"cluepaper4_taken"}, {18}},
      {{"i31"}, {"coin3_taken", "coin4_taken", "coin5_taken"}, {31}},
      {{"i32"}, {"coin6_taken", "coin7_taken", "coin8_taken"}, {32}},
  };
}

// Level 1 runs on the template's screens, clock, score and host calls; its
// hints are free.
void applySettings(level_runtime::LevelDefinition& d) {
  d.number = 1;
  d.routes =
      level_runtime::sameNameRoutes({"main", "main1", "main2", "main3", "main4", "main5", "main6"});
  // The side views lead to the main scene of their number, so main4A, main4B and main4C all give
  // main4. These loops have to follow the assignment to d.routes, which would otherwise wipe their
  // entries out.
  for (const char* n : {"main1A", "main1B"}) d.routes[n] = "main1";
  for (const char* n : {"main2A", "main2B"}) d.routes[n] = "main2";
  for (const char* n : {"main3A", "main3B"}) d.routes[n] = "main3";
  for (const char* n : {"main4A", "main4B", "main4C"}) d.routes[n] = "main4";
  for (const char* n : {"bmain5", "main5A", "main5C"}) d.routes[n] = "main5";
  d.hintCount = 19;
  d.clipStyle.unlockAtFirstFrame = true;
}

std::shared_ptr<const level_runtime::LevelDefinition> definition() {
  // The static is initialised once, even if several threads make the first call, and callers then
  // share one read-only object.
  static const std::shared_ptr<const level_runtime::LevelDefinition> made = [] {
    level_runtime::LevelDefinition d;
    applySettings(d);
    // Only the address is kept, so the text it points to has to outlive the definition.
    d.title = &text("level_title");
    d.state = stateSchema();
    d.drawItem = drawItem;
    // An empty name fills index 0, so that itemNames[n] belongs to picture n: itemNames[3] is the
    // bow's. The names come from the first entry of each item's translations.
    d.itemNames.assign(1, "");
    for (const ItemInfo& item : itemTable()) d.itemNames.push_back(text(item.textKey)[0]);
    d.examine = examineTable();
    d.drops = dropRules();
    d.exhausted = exhaustedRules();
    d.sounds = sounds();
    d.scenes = sceneDefinitions();
    return std::make_shared<const level_runtime::LevelDefinition>(std::move(d));
  }();
  return made;
}

}  // namespace level1
