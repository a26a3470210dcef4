/*
 * Starts the host on prepared save files and compares what it holds in memory with what it writes
 * back. A test that needs its own file or settings puts them in place before start, since that is
 * when they are read; restart then shows what a second run makes of the file the first one left.
 * Later tests rely on the host's slots being the same objects as those in its save record, so a
 * change made through one is seen through the other.
 */
#include <filesystem>

#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

class StartUp : public HostFixture {};

TEST_F(StartUp, FirstStartWritesTheGiftReadyAndNoCoins) {
  start();
  amf3::ObjectPtr saved = savedRecord();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->value("isGiftBoxAvaiable").asBool(false));
  EXPECT_TRUE(saved->value("tcoin").isInteger());
  // The fallback of -1 makes a missing key fail here, where a fallback of 0 would let it pass.
  EXPECT_EQ(saved->value("tcoin").asInt(-1), 0);
  EXPECT_EQ(host_->languge, "english");
  EXPECT_EQ(host_->LanguageArray[18], "Chinesesimplified");
  EXPECT_EQ(host_->screenLabel(), "");
  ASSERT_EQ(analytics_->views.size(), 1u);
  EXPECT_EQ(analytics_->views[0], "Quarrowin-homes Screen");
}

TEST_F(StartUp, AnalyticsStartsUnderTheConfiguredTrackingIdentifier) {
  configure_ = [](HostEnvironment& env) { env.settings.set("analytics_id", "UA-test-7"); };
  start();
  EXPECT_EQ(analytics_->starts, std::vector<std::string>{"UA-test-7"});
  ASSERT_EQ(analytics_->views.size(), 1u);
}

TEST_F(StartUp, IntroLeadsToTheTitleAfterItsHundredFrames) {
  start();
  engine_->advanceBy(4000);  // 96 frames
  EXPECT_EQ(host_->currentFrame(), 1);
  // At 24 frames a second, 300 ms add 7 frames to the 96, so 103 have passed and the intro's
  // hundred are over.
  engine_->advanceBy(300);
  EXPECT_EQ(host_->screenLabel(), "title");
  EXPECT_FALSE(find("intro"));
}

// Without tcoin the file's values are not applied at this start: the host runs on its defaults but
// keeps french in the record and adds a balance of 0. The second start finds tcoin and so applies
// the language, str3 and LangEnter.
TEST_F(StartUp, FileWithoutCoinsIsWrittenBackAndAppliedAtTheNextStart) {
  amf3::Object record;
  record.set("languge", "french");
  record.set("str3", "4");
  record.set("LangEnter", true);
  writeSaveFile(record);

  start();
  EXPECT_EQ(host_->languge, "english");
  EXPECT_FALSE(host_->LangEnter);
  amf3::ObjectPtr saved = savedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->value("tcoin").asInt(-1), 0);
  EXPECT_EQ(saved->value("languge").asString(), "french");

  restart();
  EXPECT_EQ(host_->languge, "french");
  EXPECT_EQ(host_->str3, "4");
  EXPECT_TRUE(host_->LangEnter);
}

TEST_F(StartUp, MissingKeysKeepTheirDefaults) {
  amf3::Object record;
  // The balance alone makes the file count as valid, so what is checked below are the defaults for
  // absent keys.
  record.set("tcoin", 30);
  writeSaveFile(record);
  start();
  EXPECT_EQ(host_->totalCoins, 30);
  EXPECT_TRUE(host_->effectsoundoff);  // sound on
  EXPECT_FALSE(host_->LangEnter);
  EXPECT_FALSE(host_->dontshow_hintvar);
  // A level without saved progress still gets an object, empty but not null, that it can write
  // into.
  ASSERT_TRUE(host_->Game[41]);
  EXPECT_TRUE(host_->Game[41]->empty());
  EXPECT_EQ(host_->timeString, "0");
  EXPECT_FALSE(host_->encoded1.has_value());
}

TEST_F(StartUp, ValidFileIsWrittenTwiceUntilTheLevelSelectWasVisited) {
  amf3::Object record;
  record.set("tcoin", 12);
  record.set("isGiftBoxAvaiable", false);
  writeSaveFile(record);
  start();
  EXPECT_EQ(storage_->writes, 2);
  EXPECT_TRUE(host_->isGiftBoxAvaiable);  // made ready again

  // The same record is written again with newGift added, which replaces the file changed by the
  // first start. The gift flag is false once more, so newGift is what makes the difference: one
  // write in place of two, and the flag stays false.
  record.set("newGift", true);
  writeSaveFile(record);
  restart();
  EXPECT_EQ(storage_->writes, 1);
  EXPECT_FALSE(host_->isGiftBoxAvaiable);
}

TEST_F(StartUp, UnreadableFileStartsFromDefaultsAndIsKeptAside) {
  // Nothing has started yet, so the directory may not exist, and fopen does not create one.
  std::filesystem::create_directories(dir_.path());
  {
    std::FILE* f = std::fopen((dir_.path() / "Quarrowin.conf").c_str(), "wb");
    std::fputs("\x0a\x0b\xff\xff garbage", f);
    std::fclose(f);
  }
  start();
  EXPECT_EQ(host_->languge, "english");
  EXPECT_EQ(host_->totalCoins, 0);
  ASSERT_TRUE(savedRecord());
  int kept = 0;
  // The name is matched by its prefix, as what follows the dash varies. Exactly one copy may be
  // set aside.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    if (entry.path().filename().string().rfind("Quarrowin.conf.unreadable-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1);
}

// A balance of -40 becomes 0 in memory and is also corrected in the file.
TEST_F(StartUp, NegativeBalanceInTheFileReadsAsZero) {
  amf3::Object record;
  record.set("tcoin", -40);
  writeSaveFile(record);
  start();
  EXPECT_EQ(host_->totalCoins, 0);
  EXPECT_EQ(savedRecord()->value("tcoin").asInt(-1), 0);
}

TEST_F(StartUp, SlotsAndCompletionMapStaySharedWithTheSaveRecord) {
  amf3::Object record;
  record.set("tcoin", 0);
  auto level41 = amf3::makeObject();
  level41->set("saved", "saved");
  record.set("Game41", level41);
  auto completed = amf3::makeObject();
  completed->set("Game1", true);
  record.set("completed", completed);
  writeSaveFile(record);
  start();

  // Compares pointers, not contents: the slot and the record's entry must be one object, or the
  // level's later writes would not reach the file.
  EXPECT_EQ(host_->Game[41], host_->sharedobj3->value("Game41").asObject());
  EXPECT_EQ(host_->Game[41]->value("saved").asString(), "saved");
  host_->Game[41]->set("i4_Hit", true);  // a level writes into its slot
  host_->ssst = 41;
  // Completing level 41 adds its mark beside the existing one for Game1, writes the slot's new
  // i4_Hit and sends one event.
  host_->shared_object(41);

  amf3::ObjectPtr saved = savedRecord();
  amf3::ObjectPtr marks = saved->value("completed").asObject();
  ASSERT_TRUE(marks);
  EXPECT_TRUE(marks->value("Game1").asBool(false));
  EXPECT_TRUE(marks->value("Game41").asBool(false));
  EXPECT_TRUE(saved->value("Game41").asObject()->value("i4_Hit").asBool(false));
  EXPECT_EQ(analytics_->count("Quarrowin-LevelComplete"), 1);
}

// The record passed in becomes slot 7 because ssst is 7. The later call without an argument writes
// that same object again, so room2 reaches the file without being handed over.
TEST_F(StartUp, StoreDataFillsTheSlotOfTheLevelChosenLast) {
  start();
  host_->ssst = 7;
  auto record = amf3::makeObject();
  record->set("labelname", "room1");
  host_->storeData1(record);
  EXPECT_EQ(host_->Game[7], record);
  EXPECT_EQ(host_->sharedobj3->value("Game7").asObject(), record);
  amf3::ObjectPtr saved = savedRecord();
  EXPECT_EQ(saved->value("Game7").asObject()->value("labelname").asString(), "room1");

  record->set("labelname", "room2");  // the level keeps writing into the same record
  host_->storeData1();
  EXPECT_EQ(savedRecord()->value("Game7").asObject()->value("labelname").asString(), "room2");
}

TEST_F(StartUp, FailedWriteKeepsTheRecordInMemory) {
  start();
  // Without write permission on the directory no file can be created or renamed in it.
  std::filesystem::permissions(
      dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  host_->mutefun();  // the write fails silently
  EXPECT_FALSE(host_->effectsoundoff);
  EXPECT_FALSE(host_->sharedobj3->value("effectsoundoff").asBool(true));
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  // The change survived in the record, so the next store that succeeds carries it to the file.
  host_->storeData1();
  EXPECT_FALSE(savedRecord()->value("effectsoundoff").asBool(true));
}

}  // namespace
}  // namespace host::test
