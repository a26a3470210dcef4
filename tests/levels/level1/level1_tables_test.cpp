/*
 * Checks level 1's tables against each other without starting the game. The scene table's buttons,
 * turned into scene names by routed, are joined with the hand-kept clipWays into one graph, and
 * that graph is used to check the back targets and to walk from main1 to every room and close-up.
 * The item, state and drop tables are checked by their sizes, their order and a few sample rows. A
 * scene change made by a clip has to be added to clipWays, or the graph does not know it.
 */
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>
#include <string>

#include "levels/level1/level1_definition.h"
#include "levels/level1/scene_table.h"

namespace {

using level1::SceneSpec;

// Where a tapped name leads (the level's routing rows and the close-up names).
std::string routed(const std::string& name) {
  static const std::map<std::string, std::string> rooms = {
      {"main1", "main1"}, {"main2", "main2"}, {"main3", "main3"}, {"main2A", "main2"}};
  auto it = rooms.find(name);
  if (it != rooms.end()) return it->second;
  // Close-up buttons carry the name of their scene and pass unchanged. Any other name gives an
  // empty string, which the reachability test reports as a button leading nowhere.
  if (name.find("zoom") != std::string::npos) return name;
  return "";
}

// Ways between scenes beside the scene table's own buttons: buttons inside
// world clips and the scene changes that clips make.
const std::multimap<std::string, std::string>& clipWays() {
  // Each pair reads from, to.
  static const std::multimap<std::string, std::string> ways = {
      {"zoom4", "zoom5"},   {"zoom4", "zoom5"},   {"zoom5", "zoom6"},  {"zoom29", "main2"},
      {"zoom36", "zoom34"}, {"zoom34", "zoom35"}, {"main3", "zoom39"}, {"main3", "zoom40"},
      {"main3", "zoom41"},  {"zoom39", "main3"}};
  return ways;
}

// Every scene that leads to each scene, by its buttons and its clips.
std::multimap<std::string, std::string> leadersOf() {
  std::multimap<std::string, std::string> leaders;
  for (const SceneSpec& s : level1::sceneTable())
    for (const auto& nav : s.nav) leaders.emplace(routed(nav.name), s.label);
  // The pair is turned round here: zoom29 to main2 is stored under main2 with zoom29 as its
  // leader.
  for (const auto& [from, to] : clipWays()) leaders.emplace(to, from);
  return leaders;
}

TEST(Level1Scenes, FrameMapAndBackTargets) {
  const auto& table = level1::sceneTable();
  // Three rooms, 42 close-ups and eight inventory views, 53 scenes.
  EXPECT_EQ(table.size(), 3u + 42u + 8u);
  const auto leaders = leadersOf();
  std::set<int> frames;
  for (const SceneSpec& s : table) {
    int f = level1::sceneFrame(s.label);
    // A repeated frame would make two labels show the same scene.
    EXPECT_TRUE(frames.insert(f).second) << s.label;
    if (s.label.rfind("zoom", 0) != 0) continue;
    // zoom1 sits on frame 27 and zoom42 on frame 68.
    EXPECT_EQ(f, std::stoi(s.label.substr(4)) + 26);
    // Back leads one step up: to the room the close-up stands in, else to
    // the close-up it is opened from.
    std::set<std::string> up, rooms;
    auto [first, last] = leaders.equal_range(s.label);
    for (auto it = first; it != last; ++it) {
      up.insert(it->second);
      if (it->second.rfind("main", 0) == 0) rooms.insert(it->second);
    }
    // A room outranks close-ups: zoom34 is also opened from zoom36, yet its back must be main2. A
    // close-up that nothing leads to fails here too, as both sets are then empty.
    if (!rooms.empty())
      EXPECT_TRUE(rooms.count(s.back)) << s.label << " back to " << s.back;
    else
      EXPECT_TRUE(up.count(s.back)) << s.label << " back to " << s.back;
  }
  EXPECT_EQ(level1::findScene("zoom8")->back, "zoom1");
  EXPECT_EQ(level1::findScene("zoom22")->back, "zoom13");
  EXPECT_EQ(level1::findScene("zoom28")->back, "zoom26");
  EXPECT_EQ(level1::findScene("zoom34")->back, "main2");
  EXPECT_EQ(level1::sceneFrame("main1"), 23);
  EXPECT_EQ(level1::sceneFrame("iner8"), 77);
}

TEST(Level1Scenes, EveryRoomAndCloseUpIsReachableAndLeavable) {
  // A copy, so the ways added below do not end up in the static map that the other test reads.
  std::multimap<std::string, std::string> ways = clipWays();
  for (const SceneSpec& s : level1::sceneTable()) {
    for (const auto& nav : s.nav) {
      std::string to = routed(nav.name);
      ASSERT_FALSE(to.empty()) << s.label << ": " << nav.name;
      ASSERT_NE(level1::findScene(to), nullptr) << s.label << ": " << nav.name;
      ways.emplace(s.label, to);
    }
    // Back counts as a way out, which makes loops in the graph; the seen set below is what ends
    // the search.
    if (!s.back.empty()) ways.emplace(s.label, s.back);
  }
  std::set<std::string> seen = {"main1"};
  std::queue<std::string> todo;
  todo.push("main1");
  while (!todo.empty()) {
    auto [from, to] = ways.equal_range(todo.front());
    // The iterators point into ways and not into the queue, so the name can be popped before they
    // are used.
    todo.pop();
    for (auto it = from; it != to; ++it)
      if (seen.insert(it->second).second) todo.push(it->second);
  }
  for (const SceneSpec& s : level1::sceneTable()) {
    // Inner views are opened from inventory items, so no way in this graph leads to them.
    if (s.kind == level_runtime::SceneKind::Inner) continue;
    EXPECT_TRUE(seen.count(s.label)) << s.label << " cannot be reached";
    EXPECT_TRUE(ways.count(s.label)) << s.label << " cannot be left";
  }
  // Room 2 is reached only through the open underground of zoom29.
  for (const SceneSpec& s : level1::sceneTable())
    for (const auto& nav : s.nav) {
      // Looks at the table's buttons only; the way from zoom29 is listed in clipWays, because it
      // exists only inside the opened clip.
      if (routed(nav.name) == "main2") {
        EXPECT_NE(s.label.substr(0, 4), "zoom") << s.label;
      }
    }
  // zoom6 only through the button after the bow shot.
  for (const SceneSpec& s : level1::sceneTable())
    for (const auto& nav : s.nav) EXPECT_NE(nav.name, "zoom6") << s.label;
}

TEST(Level1Scenes, EveryWorldObjectHasAnInstanceName) {
  for (const SceneSpec& s : level1::sceneTable()) {
    // A new set for each scene: names must differ within a scene but may come back in another.
    std::set<std::string> names;
    for (const auto& w : s.world) {
      EXPECT_FALSE(w.name.empty()) << s.label;
      EXPECT_TRUE(names.insert(w.name).second) << s.label << ": " << w.name;
    }
  }
}

TEST(Level1Items, PicturesFlagsAndExamineTable) {
  const auto& items = level1::itemTable();
  ASSERT_EQ(items.size(), 44u);
  auto schema = level1::stateSchema();
  std::set<std::string> flags(schema.flags.begin(), schema.flags.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Pictures run from 1 without gaps, so the item with picture 3 is at index 2.
    EXPECT_EQ(items[i].picture, static_cast<int>(i) + 1);
    EXPECT_TRUE(flags.count(level1::takenFlag(items[i].picture))) << items[i].name;
  }
  EXPECT_EQ(level1::takenFlag(3), "bow_taken");
  auto examine = level1::examineTable();
  // Eleven items against eight inner views, so some items share a view.
  EXPECT_EQ(examine.size(), 11u);
  EXPECT_EQ(examine.at("i9"), "iner6");
  EXPECT_EQ(examine.at("i32"), "iner8");
  EXPECT_EQ(schema.textCounters, (std::vector<std::string>{"cont1", "cont2"}));
  EXPECT_EQ(schema.rollCount, 30);
}

TEST(Level1Drops, NineteenRulesInOrder) {
  auto rules = level1::dropRules();
  // The order counts also between rules of the same scene, such as the two for iner1 and the two
  // for zoom29. The size is asserted first because the loop indexes this array by rule.
  const char* scenes[] = {"zoom4",  "zoom10", "zoom12", "zoom24", "zoom37", "zoom39", "zoom32",
                          "iner4",  "iner5",  "iner1",  "iner1",  "main3",  "zoom23", "zoom28",
                          "zoom31", "zoom29", "zoom29", "zoom40", "zoom41"};
  ASSERT_EQ(rules.size(), 19u);
  for (std::size_t i = 0; i < rules.size(); ++i) EXPECT_EQ(rules[i].scene, scenes[i]) << i + 1;
  EXPECT_EQ(level1::exhaustedRules().size(), 6u);
}

}  // namespace
