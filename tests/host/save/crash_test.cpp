// A save killed at any moment leaves the old record or the new one, never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "host/save/save_file.h"
#include "tests/host/save/sample_record.h"
#include "tests/host/save/temp_dir.h"

namespace host {
namespace {

// The generation is written first and last, so a record that mixed two saves
// would show it.
void stamp(amf3::Object& record, std::int64_t generation) {
  record.set("check", generation);
  record.erase("generation");
  record.set("generation", generation);
}

TEST(SaveFileCrash, KilledSaverLeavesACompleteRecord) {
  test::TempDir dir;
  auto record = test::fullRecord();
  record->erase("generation");
  stamp(*record, 0);
  SaveFile file(dir.path());
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(file.write(*record));
  auto oneSave = std::chrono::steady_clock::now() - started;
  auto window = std::clamp<std::int64_t>(
      3 * std::chrono::duration_cast<std::chrono::microseconds>(oneSave).count(), 2'000, 60'000);

  std::mt19937 random(12345);
  std::uniform_int_distribution<std::int64_t> delay(0, window);
  std::int64_t lastSeen = 0;
  int advanced = 0;
  int interrupted = 0;  // rounds killed between creating the temporary file and renaming it
  for (int round = 1; round <= 100; ++round) {
    const std::int64_t first = std::int64_t{round} * 1'000'000;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveFile saver(dir.path());
      for (std::int64_t g = first;; ++g) {
        stamp(*record, g);
        saver.write(*record);
      }
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    bool cut = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      cut = cut || entry.path().filename().string().rfind("Quarrowin.conf.tmp-", 0) == 0;
    if (cut) ++interrupted;
    SaveFile(dir.path()).removeLeftTemporaries();  // as the next start does

    ReadResult r = SaveFile(dir.path()).read();
    ASSERT_EQ(r.status, ReadStatus::Ok) << "round " << round;
    std::int64_t g = r.record->value("generation").asInt(-1);
    EXPECT_EQ(r.record->value("check").asInt(-2), g) << "round " << round;
    EXPECT_TRUE(g == lastSeen || g >= first) << "round " << round << ": generation " << g;
    EXPECT_EQ(r.record->value("encoded1").asString(), test::iconText());
    EXPECT_EQ(r.record->value("encoded2").asString().size(), test::bannerText().size());
    if (g != lastSeen) ++advanced;
    lastSeen = g;
  }
  // The kills landed both inside writes and after complete ones.
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(advanced, 0);
  std::printf("%d of 100 saves killed mid-write, %d rounds read a newer record\n", interrupted,
              advanced);
}

// Several games saving to one directory at once (the lock keeps a second game
// away, but the save file itself must not rely on it): each save has its own
// temporary file, so whatever is killed when, the file holds one whole record.
TEST(SaveFileCrash, SeveralSaversOnOneDirectoryNeverMixTheirRecords) {
  test::TempDir dir;
  auto record = test::fullRecord();
  record->erase("generation");
  stamp(*record, 0);
  ASSERT_TRUE(SaveFile(dir.path()).write(*record));
  std::mt19937 random(54321);
  std::uniform_int_distribution<int> delay(1'000, 30'000);
  constexpr int kSavers = 4;
  for (int round = 1; round <= 100; ++round) {
    pid_t savers[kSavers];
    for (int s = 0; s < kSavers; ++s) {
      savers[s] = ::fork();
      ASSERT_GE(savers[s], 0);
      if (savers[s] == 0) {
        SaveFile saver(dir.path());
        for (std::int64_t g = std::int64_t{round} * 1'000'000 + s * 100'000;; ++g) {
          stamp(*record, g);
          saver.write(*record);
        }
      }
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    for (pid_t saver : savers) ::kill(saver, SIGKILL);
    for (pid_t saver : savers) ::waitpid(saver, nullptr, 0);

    ReadResult r = SaveFile(dir.path()).read();
    ASSERT_EQ(r.status, ReadStatus::Ok) << "round " << round;
    EXPECT_EQ(r.record->value("check").asInt(-2), r.record->value("generation").asInt(-1))
        << "round " << round;
    EXPECT_EQ(r.record->value("encoded2").asString().size(), test::bannerText().size());
    SaveFile(dir.path()).removeLeftTemporaries();
  }
}

}  // namespace
}  // namespace host
