#include "host/save/save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "amf3/encoder.h"
#include "amf3/json.h"
#include "tests/host/save/sample_record.h"
#include "tests/host/save/temp_dir.h"

namespace host {
namespace {

using test::fullRecord;
using test::slurp;
using test::spill;
using test::TempDir;

TEST(SaveFile, FullRecordWithBothPicturesRoundTrips) {
  TempDir dir;
  SaveFile file(dir.path());
  EXPECT_EQ(file.path(), dir.path() / "Quarrowin.conf");
  auto record = fullRecord(7);
  ASSERT_EQ(record->value("encoded1").asString().size(), 110'592u);    // 82,944 bytes
  ASSERT_EQ(record->value("encoded2").asString().size(), 1'585'688u);  // 1,189,264 bytes
  ASSERT_TRUE(file.write(*record));
  auto size = std::filesystem::file_size(file.path());
  EXPECT_GT(size, 1'690'000u);
  EXPECT_LT(size, 1'750'000u);

  ReadResult back = SaveFile(dir.path()).read();
  ASSERT_EQ(back.status, ReadStatus::Ok);
  ASSERT_TRUE(back.record);
  EXPECT_EQ(amf3::toJson(amf3::Value{back.record}), amf3::toJson(amf3::Value{record}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Quarrowin.conf.tmp"));
}

TEST(SaveFile, MissingFileReadsAsMissingAndFirstWriteCreatesIt) {
  TempDir dir;
  SaveFile file(dir.path());
  ReadResult r = file.read();
  EXPECT_EQ(r.status, ReadStatus::Missing);
  EXPECT_FALSE(r.record);
  auto record = amf3::makeObject();
  record->set("tcoin", 0);
  record->set("isGiftBoxAvaiable", true);
  ASSERT_TRUE(file.write(*record));
  EXPECT_EQ(file.read().status, ReadStatus::Ok);
  EXPECT_FALSE(std::filesystem::exists(file.asidePath()));
}

TEST(SaveFile, UnreadableContentsAreReportedAsUnreadable) {
  auto record = amf3::makeObject();
  record->set("tcoin", 3);
  std::string valid = amf3::encode(*record);
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"text", "not a save file"},
      {"truncated record", valid.substr(0, valid.size() - 1)},
      {"record with trailing bytes", valid + "x"},
      {"a list at the top", amf3::encode(amf3::Value{amf3::makeArray({1})})},
      {"an integer at the top", amf3::encode(amf3::Value{5})},
      {"null at the top", amf3::encode(amf3::Value{amf3::Null{}})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    spill(dir.path() / "Quarrowin.conf", bytes);
    ReadResult r = SaveFile(dir.path()).read();
    EXPECT_EQ(r.status, ReadStatus::Unreadable);
    EXPECT_FALSE(r.record);
    EXPECT_EQ(slurp(dir.path() / "Quarrowin.conf"), bytes);  // reading changes nothing
  }
}

TEST(SaveFile, OversizedFileIsUnreadableWithoutBeingLoaded) {
  TempDir dir;
  { std::ofstream out(dir.path() / "Quarrowin.conf"); }
  std::filesystem::resize_file(dir.path() / "Quarrowin.conf", SaveFile::kMaxFileSize + 1);
  EXPECT_EQ(SaveFile(dir.path()).read().status, ReadStatus::Unreadable);
}

TEST(SaveFile, UnreadableFileIsKeptAsideOnceBeforeItIsReplaced) {
  TempDir dir;
  const std::string damaged =
      "\x0A\x0B\x01\x03"
      "a\x04";  // a record cut short
  spill(dir.path() / "Quarrowin.conf", damaged);
  SaveFile file(dir.path());
  ASSERT_EQ(file.read().status, ReadStatus::Unreadable);

  auto first = amf3::makeObject();
  first->set("tcoin", 0);
  ASSERT_TRUE(file.write(*first));
  EXPECT_EQ(file.asidePath(), dir.path() / "Quarrowin.conf.unreadable");
  EXPECT_EQ(slurp(file.asidePath()), damaged);
  ReadResult now = SaveFile(dir.path()).read();
  ASSERT_EQ(now.status, ReadStatus::Ok);
  EXPECT_EQ(now.record->value("tcoin").asInt(-1), 0);

  // Later saves replace the good file only; the kept copy stays as it was.
  auto second = amf3::makeObject();
  second->set("tcoin", 10);
  ASSERT_TRUE(file.write(*second));
  EXPECT_EQ(slurp(file.asidePath()), damaged);
  EXPECT_EQ(SaveFile(dir.path()).read().record->value("tcoin").asInt(), 10);
}

TEST(SaveFile, ReadableFileIsNotKeptAside) {
  TempDir dir;
  SaveFile file(dir.path());
  auto record = amf3::makeObject();
  record->set("tcoin", 1);
  ASSERT_TRUE(file.write(*record));
  ASSERT_EQ(file.read().status, ReadStatus::Ok);
  ASSERT_TRUE(file.write(*record));
  EXPECT_FALSE(std::filesystem::exists(file.asidePath()));
}

class FailedWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = amf3::makeObject();
    old_->set("tcoin", 40);
    ASSERT_TRUE(SaveFile(dir_.path()).write(*old_));
    oldBytes_ = slurp(dir_.path() / "Quarrowin.conf");
  }
  void expectOldFileIntact() {
    EXPECT_EQ(slurp(dir_.path() / "Quarrowin.conf"), oldBytes_);
    ReadResult r = SaveFile(dir_.path()).read();
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.record->value("tcoin").asInt(), 40);
  }
  // Writes the full record and returns what was logged.
  std::string failingWrite(SaveFile& file) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.write(*fullRecord()));
    return ::testing::internal::GetCapturedStderr();
  }
  static void expectOneLine(const std::string& log) {
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  }

  TempDir dir_;
  amf3::ObjectPtr old_;
  std::string oldBytes_;
};

TEST_F(FailedWrite, TemporaryFileCannotBeCreated) {
  std::filesystem::create_directory(dir_.path() / "Quarrowin.conf.tmp");
  SaveFile file(dir_.path());
  expectOneLine(failingWrite(file));
  expectOldFileIntact();
}

TEST_F(FailedWrite, DiskFillsUpInTheMiddleOfTheWrite) {
  // A file size limit fails the write part-way, as a full disk does; run in a
  // child so the limit stays there.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SaveFile file(dir_.path());
    bool written = file.write(*fullRecord());
    ::_exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  expectOldFileIntact();
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Quarrowin.conf.tmp"));
}

TEST_F(FailedWrite, TargetIsADirectory) {
  TempDir other;
  std::filesystem::create_directory(other.path() / "Quarrowin.conf");
  spill(other.path() / "Quarrowin.conf" / "inside", "x");
  SaveFile file(other.path());
  EXPECT_EQ(file.read().status, ReadStatus::Unreadable);
  expectOneLine(failingWrite(file));
  EXPECT_EQ(slurp(other.path() / "Quarrowin.conf" / "inside"), "x");
}

TEST_F(FailedWrite, RecordThatCannotBeEncoded) {
  auto bad = amf3::makeObject();
  bad->set("", 1);
  SaveFile file(dir_.path());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(file.write(*bad));
  expectOneLine(::testing::internal::GetCapturedStderr());
  expectOldFileIntact();
}

TEST_F(FailedWrite, ReadOnlyDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  std::filesystem::permissions(
      dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  SaveFile file(dir_.path());
  expectOneLine(failingWrite(file));
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  expectOldFileIntact();
}

TEST_F(FailedWrite, UnreadableFileThatCannotBeKeptAsideIsNotReplaced) {
  spill(dir_.path() / "Quarrowin.conf", "damaged");
  oldBytes_ = "damaged";
  SaveFile file(dir_.path());
  ASSERT_EQ(file.read().status, ReadStatus::Unreadable);
  // The kept copy's temporary name is taken: no copy, so no replacement.
  std::filesystem::create_directory(dir_.path() / "Quarrowin.conf.unreadable.tmp");
  expectOneLine(failingWrite(file));
  EXPECT_EQ(slurp(dir_.path() / "Quarrowin.conf"), "damaged");
  // Once the copy can be made, the next save goes through.
  std::filesystem::remove(dir_.path() / "Quarrowin.conf.unreadable.tmp");
  EXPECT_TRUE(file.write(*old_));
  EXPECT_EQ(slurp(file.asidePath()), "damaged");
}

}  // namespace
}  // namespace host
