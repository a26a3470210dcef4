/*
 * Checks how a level's state moves between memory and a saved record. Setters change the member
 * and write it to the record they are given, sharedfun loads a whole record back, and resets
 * returns members to their start values without taking a record. Several cases dirty the state
 * first, so that a leftover value cannot pass for a restored one.
 */
#include <gtest/gtest.h>

#include "level_runtime/level_data.h"

namespace {

using level_runtime::LevelData;

level_runtime::StateSchema schema() {
  level_runtime::StateSchema s;
  s.flags = {"i4_Hit", "Bhit1"};
  s.textCounters = {"cont1"};
  s.counters = {"steps"};
  s.rollCount = 3;
  return s;
}

struct RestoreCase {
  const char* what;
  amf3::Value saved;
  int expected;
};

TEST(LevelData, TextCountersRestoreAsNumbers) {
  for (const RestoreCase& c :
       {RestoreCase{"text", "3", 3}, RestoreCase{"number", 4, 4}, RestoreCase{"real", 2.0, 2},
        RestoreCase{"junk", "3x", 0}, RestoreCase{"empty", "", 0}, RestoreCase{"missing", {}, 0}}) {
    LevelData data(schema());
    // The 9 goes to a throwaway record; a junk or missing entry must replace it with 0 and not
    // leave it standing.
    data.setCounter("cont1", 9, *amf3::makeObject());
    auto record = amf3::makeObject();
    record->set("saved", "saved");
    // An undefined value stands for a key the record lacks.
    if (!c.saved.isUndefined()) record->set("cont1", c.saved);
    data.sharedfun(*record);
    EXPECT_EQ(data.counter("cont1"), c.expected) << c.what;
  }
}

TEST(LevelData, WritesReachTheRecordUnderTheMemberName) {
  LevelData data(schema());
  auto record = amf3::makeObject();
  data.setCounter("cont1", 2, *record);
  data.setCounter("steps", 2, *record);
  data.setFlag("i4_Hit", true, *record);
  data.setCurrentLabel("zoom4", *record);
  data.setRoll(2, true, *record);
  // The schema lists cont1 as a text counter, so its 2 is stored as a string, while steps stays a
  // number.
  EXPECT_EQ(record->value("cont1").asString(), "2");
  EXPECT_EQ(record->value("steps").asInt(), 2);
  EXPECT_TRUE(record->value("i4_Hit").asBool());
  EXPECT_EQ(record->value("labelname").asString(), "zoom4");
  EXPECT_FALSE(record->has("currentlabel"));
  EXPECT_TRUE(record->value("roll2").asBool());
}

TEST(LevelData, MissingKeysRestoreResetValues) {
  LevelData data(schema());
  auto scratch = amf3::makeObject();
  data.setFlag("i4_Hit", true, *scratch);
  data.setFlag("Bhit1", true, *scratch);
  data.hintnum = 5;
  data.setCurrentLabel("zoom9", *scratch);
  auto record = amf3::makeObject();
  record->set("saved", "saved");
  record->set("Bhit1", true);
  record->set("timeCount", 125);
  // Of the values checked below, the record holds just Bhit1 and timeCount; the others have to
  // fall back, the label to main1.
  data.sharedfun(*record);
  EXPECT_FALSE(data.flag("i4_Hit"));
  EXPECT_TRUE(data.flag("Bhit1"));
  EXPECT_EQ(data.currentlabel, "main1");
  EXPECT_EQ(data.timeCount, 125);
  EXPECT_EQ(data.hintnum, 0);
}

TEST(LevelData, ResetsEveryMember) {
  LevelData data(schema());
  auto scratch = amf3::makeObject();
  data.setFlag("i4_Hit", true, *scratch);
  data.setRoll(3, true, *scratch);
  data.setCounter("cont1", 4, *scratch);
  data.setTimeCount(99, *scratch);
  data.langvar = 3;
  data.resets();
  EXPECT_FALSE(data.flag("i4_Hit"));
  EXPECT_FALSE(data.roll(3));
  EXPECT_EQ(data.counter("cont1"), 0);
  EXPECT_EQ(data.timeCount, 0);
  EXPECT_EQ(data.langvar, 1);
  EXPECT_EQ(data.currentlabel, "main1");
  EXPECT_FALSE(scratch->empty());  // the record is not touched
}

}  // namespace
