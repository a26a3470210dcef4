// The instance names that callers rely on stand where their names say: each
// part inside the clip that holds it, as a downloaded or scripted caller finds
// it.
#include "tests/levels/level41/level41_fixture.h"

namespace level41_test {
namespace {

// The object at `path` below the controller: its first name found anywhere,
// every further name a direct child of the one before.
engine::DisplayObject* strictly(engine::DisplayObject& root, const std::string& path) {
  std::size_t slash = path.find('/');
  engine::DisplayObject* at = root.findDescendant(path.substr(0, slash));
  while (at && slash != std::string::npos) {
    std::size_t next = path.find('/', slash + 1);
    at = at->childByName(path.substr(slash + 1, next - slash - 1));
    slash = next;
  }
  return at;
}

TEST_F(Level41Test, NamedPartsStandInsideTheClipsTheyBelongTo) {
  load();
  for (const char* path : {"btnPlay", "btnContinue", "sharedPopup/lang1", "sharedPopup/btnPlay",
                           "sharedPopup/btnContinue"})
    EXPECT_NE(strictly(*gm, path), nullptr) << path;
  EXPECT_EQ(gm->childByName("btnPlay"), strictly(*gm, "btnPlay"));

  // Every device opened, nothing taken yet: each scene shows its parts.
  struct Row {
    const char* scene;
    std::vector<const char*> paths;
  };
  const Row rows[] = {
      {"main1",
       {"m1zoom3/obj1", "m1zoom8/m1zoom8a", "m1zoom8/m1zoom8d", "m1zoom9/obj1", "m1zoom16/obj1",
        "m1zoom18/main2"}},
      {"main2",
       {"m2zoom20/m2zoom20a/obj1", "m2zoom25/m2zoom25a/obj1", "m2zoom23/m2zoom23a",
        "m2zoom23/m2zoom23b", "m2zoom24/m2zoom24A/m2zoom24A1", "m2zoom24/m2zoom24B",
        "m2zoom24/m2zoom24C", "m2zoom24/m2zoom24D", "m2zoom29/m2zoom29a", "m2zoom29/m2zoom29b",
        "m2zoom32/A", "m2zoom32/F", "m2zoom27/obj1", "m2zoom30/obj1", "m2zoom31/obj1"}},
      {"zoom10", {"m1zoom8/m1zoom81", "m1zoom8/m1zoom8a", "m1zoom8/m1zoom8b", "m1zoom8/m1zoom8c"}},
      {"zoom20", {"m2zoom20/m2zoom20a/obj1", "m2zoom20/n1", "m2zoom20/n4"}},
      {"zoom25", {"m2zoom25/m2zoom25a/obj1", "m2zoom25/n1", "m2zoom25/n5"}},
      {"zoom24", {"m2zoom24/m2zoom24D/oc", "m2zoom24/m2zoom24A/m2zoom24A1"}},
      {"zoom32", {"m2zoom32/m2zoom32a", "m2zoom32/A", "m2zoom32/B", "m2zoom32/E", "m2zoom32/obj1"}},
      {"zoom33", {"m2zoom33/m2zoom33a", "m2zoom33/A"}},
      {"zoom27", {"m2zoom27/m1", "m2zoom27/m4", "m2zoom27/obj1"}},
  };
  for (const Row& row : rows) {
    auto record = amf3::makeObject();
    record->set("saved", "saved");
    record->set("labelname", row.scene);
    for (const char* f : {"num1_Corrected", "num4_Corrected",  "num7_Corrected",  "num8_Corrected",
                          "num9_Corrected", "num10_Corrected", "num11_Corrected", "num12_Corrected",
                          "book_click",     "i10_hit",         "i8_hit",          "i9_hit",
                          "i13_hit",        "i14_hit",         "i17_hit",         "i1_hit",
                          "i2_hit",         "i11_hit",         "door1_open",      "switch_on",
                          "i6_hit"})
      record->set(f, true);
    host.Game[41] = record;
    load();
    continueGame();
    ASSERT_EQ(scene(), row.scene);
    for (const char* path : row.paths)
      EXPECT_NE(strictly(*gm, path), nullptr) << row.scene << ": " << path;
  }
  // The lock parts of room 2 hold their item themselves, not the lock.
  EXPECT_EQ(strictly(*gm, "m2zoom27/obj1")->parent()->name(), "m2zoom27");
}

}  // namespace
}  // namespace level41_test
