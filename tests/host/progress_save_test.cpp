// Progress during play reaches the save file within a second, on the virtual
// clock: a pick-up, a solved lock or a scene change survives a crash.
#include "amf3/json.h"
#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

class ProgressSave : public HostFixture {
 protected:
  // Level 41 (the stub module) running, its record handed over.
  void SetUp() override {
    chooseLevel(41);
    for (int t = 0; t < 2000 && host_->loadedLevelNumber() == 0; t += 42) engine_->advanceBy(42);
    ASSERT_EQ(host_->loadedLevelNumber(), 41);
    ASSERT_EQ(host_->levelController()->sharedobj.data, host_->Game[41]);
    engine_->advanceBy(2000);  // whatever the start wrote is written
  }
  amf3::Object& record() { return *host_->levelController()->sharedobj.data; }
  amf3::Value savedSlot(const char* key) const {
    auto slot = savedRecord()->value("Game41").asObject();
    return slot ? slot->value(key) : amf3::Value{};
  }
  // Advances in steps of 50 ms until the save file shows key = value; the
  // time it took, or -1 after limitMs.
  int msUntilSaved(const char* key, const amf3::Value& value, int limitMs) {
    for (int t = 0; t <= limitMs; t += 50) {
      if (amf3::toJson(savedSlot(key), 0) == amf3::toJson(value, 0)) return t;
      engine_->advanceBy(50);
    }
    return -1;
  }
};

TEST_F(ProgressSave, AChangeIsOnTheDiskWithinASecond) {
  const std::pair<const char*, amf3::Value> changes[] = {
      {"inven1", amf3::Value{amf3::makeArray({true, true, 3, "i3"})}},  // a pick-up
      {"puzzlesolved1", amf3::Value{true}},                             // a solved lock
      {"labelname", amf3::Value{"zoom4"}},                              // a scene change
  };
  for (const auto& [key, value] : changes) {
    SCOPED_TRACE(key);
    engine_->advanceBy(330);  // at another moment of the second each time
    int writes = storage_->writes;
    record().set(key, value);
    EXPECT_GE(msUntilSaved(key, value, 1000), 0) << "not saved within a second";
    EXPECT_EQ(storage_->writes, writes + 1);
  }
}

TEST_F(ProgressSave, ChangesWithinASecondMakeOneSave) {
  int writes = storage_->writes;
  for (int step = 0; step < 30; ++step) {  // ten changes a second for three seconds
    record().set("cont1", std::to_string(step));
    engine_->advanceBy(100);
  }
  EXPECT_LE(storage_->writes - writes, 4);
  EXPECT_GE(storage_->writes - writes, 2);
  engine_->advanceBy(1000);
  EXPECT_EQ(savedSlot("cont1").asString(), "29");
}

TEST_F(ProgressSave, NothingIsWrittenWhileNothingChanges) {
  int writes = storage_->writes;
  for (int second = 1; second <= 10; ++second) {
    record().set("timeCount", second);  // the play clock alone
    engine_->advanceBy(1000);
  }
  EXPECT_EQ(storage_->writes, writes);
  // It goes with the next change of progress.
  record().set("roll3", true);
  engine_->advanceBy(1000);
  EXPECT_EQ(savedSlot("timeCount").asInt(), 10);
}

TEST_F(ProgressSave, OnlyTheRunningLevelsRecordIsWatched) {
  // A record the level has not handed over yet holds nothing of this run.
  auto handedBack = host_->levelController()->sharedobj.data;
  host_->levelController()->sharedobj.data = amf3::makeObject();
  host_->levelController()->sharedobj.data->set("saved", "saved");
  int writes = storage_->writes;
  engine_->advanceBy(3000);
  EXPECT_EQ(storage_->writes, writes);
  host_->levelController()->sharedobj.data = handedBack;

  // After the return to the menu nothing is watched.
  host_->MainMenu();
  writes = storage_->writes;
  host_->Game[41]->set("puzzlesolved9", true);
  engine_->advanceBy(3000);
  EXPECT_EQ(storage_->writes, writes);
  EXPECT_EQ(engine_->timers().count(), 0u) << "a watch left behind";
}

}  // namespace
}  // namespace host::test
