/*
 * Checks SaveFile against real files in temporary directories: what a read reports, what a write
 * leaves behind, and what is kept when either goes wrong. Most tests put bytes or a record in
 * place, act through one SaveFile and then read with a new one, so that the result comes from the
 * disk and not from the state of the writer. Cases that could hang or need a file size limit run
 * in a forked child, which hands its result back as an exit status. The FailedWrite tests share an
 * old save and check that a failed write leaves the existing data as it was.
 */
#include "host/save/save_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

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

// Names in the directory that contain part ("Quarrowin.conf.unreadable", ".tmp").
std::vector<std::string> namesWith(const std::filesystem::path& dir, const std::string& part) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // An empty part matches every name, which gives a full listing of the directory.
    if (name.find(part) != std::string::npos) names.push_back(name);
  }
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

amf3::ObjectPtr coins(int n) {
  auto record = amf3::makeObject();
  record->set("tcoin", n);
  return record;
}

// Runs body in a child process (for resource limits, or what might hang on a
// fault) with its stderr in a file; returns the child's exit status, or -1.
int inChild(const std::filesystem::path& stderrFile, const std::function<int()>& body) {
  // The child leaves through _exit, so it neither returns into the test runner nor runs the
  // parent's cleanup. Status 99 means the log file could not be opened.
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);  // a hang is a failure, not a stuck test
    std::FILE* log = std::freopen(stderrFile.c_str(), "w", stderr);
    if (!log) ::_exit(99);
    // _exit flushes no stdio buffers, so stderr is unbuffered to keep each message.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    ::_exit(body());
  }
  int status = 0;
  // A child ended by a signal, such as the one from alarm, has no exit status and also counts as
  // -1.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(SaveFile, FullRecordWithBothPicturesRoundTrips) {
  TempDir dir;
  SaveFile file(dir.path());
  EXPECT_EQ(file.path(), dir.path() / "Quarrowin.conf");
  auto record = fullRecord(7);
  // Base64 turns each 3 bytes, or a last part of them, into 4 characters: 82,944 / 3 * 4 =
  // 110,592, and 1,189,264 bytes make 396,422 groups, so 1,585,688.
  ASSERT_EQ(record->value("encoded1").asString().size(), 110'592u);    // 82,944 bytes
  ASSERT_EQ(record->value("encoded2").asString().size(), 1'585'688u);  // 1,189,264 bytes
  ASSERT_TRUE(file.write(*record));
  auto size = std::filesystem::file_size(file.path());
  // The two pictures alone take 1,696,280 characters, so the upper bound leaves less than 54,000
  // bytes for everything else in the record.
  EXPECT_GT(size, 1'690'000u);
  EXPECT_LT(size, 1'750'000u);

  ReadResult back = SaveFile(dir.path()).read();
  ASSERT_EQ(back.status, ReadStatus::Ok);
  ASSERT_TRUE(back.record);
  // The JSON texts compare the contents through all nested objects; the two records are separate
  // objects.
  EXPECT_EQ(amf3::toJson(amf3::Value{back.record}), amf3::toJson(amf3::Value{record}));
  EXPECT_TRUE(namesWith(dir.path(), ".tmp").empty());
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
  // A missing file is not a damaged one: the first write has nothing to keep aside.
  EXPECT_TRUE(file.keptAside().empty());
  EXPECT_TRUE(namesWith(dir.path(), "unreadable").empty());
}

TEST(SaveFile, UnreadableContentsAreReportedAsUnreadable) {
  auto record = amf3::makeObject();
  record->set("tcoin", 3);
  std::string valid = amf3::encode(*record);
  // A readable save is one complete encoded object and nothing more: one byte less, one byte more
  // or another type at the top makes it unreadable.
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
  // Growing the file by resize gives it a size one byte over the limit without the test having to
  // write that much.
  std::filesystem::resize_file(dir.path() / "Quarrowin.conf", SaveFile::kMaxFileSize + 1);
  EXPECT_EQ(SaveFile(dir.path()).read().status, ReadStatus::Unreadable);
}

TEST(SaveFile, UnreadableFileIsKeptAsideOnceBeforeItIsReplaced) {
  TempDir dir;
  // The literal is split because a hex escape takes in every hex digit that follows: written
  // together, the a would become part of the escape before it.
  const std::string damaged =
      "\x0A\x0B\x01\x03"
      "a\x04";  // a record cut short
  spill(dir.path() / "Quarrowin.conf", damaged);
  SaveFile file(dir.path());
  ASSERT_EQ(file.read().status, ReadStatus::Unreadable);

  ASSERT_TRUE(file.write(*coins(0)));
  std::filesystem::path kept = file.keptAside();
  EXPECT_EQ(kept.parent_path(), dir.path());
  // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of the
  // name varies from run to run.
  EXPECT_EQ(kept.filename().string().rfind("Quarrowin.conf.unreadable-", 0), 0u) << kept;
  EXPECT_EQ(slurp(kept), damaged);
  ReadResult now = SaveFile(dir.path()).read();
  ASSERT_EQ(now.status, ReadStatus::Ok);
  EXPECT_EQ(now.record->value("tcoin").asInt(-1), 0);

  // Later saves replace the good file only; the kept copy stays as it was.
  ASSERT_TRUE(file.write(*coins(10)));
  EXPECT_EQ(slurp(kept), damaged);
  // The second write must not make another kept copy: by then the file in place is a good one.
  EXPECT_EQ(namesWith(dir.path(), "unreadable").size(), 1u);
  EXPECT_EQ(SaveFile(dir.path()).read().record->value("tcoin").asInt(), 10);
}

TEST(SaveFile, EachUnreadableFileIsKeptUnderItsOwnName) {
  TempDir dir;
  std::vector<std::string> kept;
  for (const char* damaged : {"first damage", "second damage", "third damage"}) {
    spill(dir.path() / "Quarrowin.conf", damaged);
    // A new SaveFile in each round stands for a new start of the game, so the names cannot be kept
    // apart by a counter held in one object.
    SaveFile file(dir.path());
    ASSERT_EQ(file.read().status, ReadStatus::Unreadable);
    ASSERT_TRUE(file.write(*coins(1)));
    // kept is in order of creation while namesWith sorts by name, so the comparison below also
    // requires that later copies sort after earlier ones.
    kept.push_back(file.keptAside().filename().string());
  }
  // Within one second the names differ by a counter; none replaced another.
  EXPECT_EQ(namesWith(dir.path(), "unreadable"),
            (std::vector<std::string>(kept.begin(), kept.end())));
  // Three different contents under three names show that each copy holds its own damage.
  std::set<std::string> contents;
  for (const auto& name : kept) contents.insert(slurp(dir.path() / name));
  EXPECT_EQ(contents, (std::set<std::string>{"first damage", "second damage", "third damage"}));
}

TEST(SaveFile, FileTooLargeToCopyIsMovedAsideWhole) {
  TempDir dir;
  { std::ofstream out(dir.path() / "Quarrowin.conf"); }
  std::filesystem::resize_file(dir.path() / "Quarrowin.conf", SaveFile::kMaxFileSize + 1);
  SaveFile file(dir.path());
  ASSERT_EQ(file.read().status, ReadStatus::Unreadable);
  ASSERT_TRUE(file.write(*coins(2)));
  // The kept file has the full size, one byte over the limit, so nothing was cut off at
  // kMaxFileSize.
  EXPECT_EQ(std::filesystem::file_size(file.keptAside()), SaveFile::kMaxFileSize + 1);
  EXPECT_EQ(SaveFile(dir.path()).read().record->value("tcoin").asInt(), 2);
}

// A pipe or a device in the save's place is refused at once (a pipe used to
// block the start for ever, a link to /dev/zero to be copied aside until the
// disk was full); nothing is kept of it and the next save replaces it.
TEST(SaveFile, PipeOrDeviceInThePlaceOfTheSaveIsRefusedAtOnce) {
  // Each kind is also the text that the log has to contain further down.
  const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
      {"a pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a character device",
       [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const auto& [kind, make] : cases) {
    SCOPED_TRACE(kind);
    TempDir dir;
    const auto save = dir.path() / "Quarrowin.conf";
    make(save);
    // A read that blocks on the pipe would stop the whole test run; in the child, the alarm ends
    // it and the status becomes -1.
    int status = inChild(dir.path() / "stderr", [&] {
      // Should /dev/zero ever be copied again, it fills no disk.
      ::signal(SIGXFSZ, SIG_IGN);
      // With SIGXFSZ ignored, a write past this limit returns an error instead of killing the
      // child. Twice the largest save leaves ample room for the real one.
      rlimit limit{SaveFile::kMaxFileSize * 2, SaveFile::kMaxFileSize * 2};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SaveFile file(dir.path());
      // Each exit status names the step that failed: 1 the read, 2 the write, 3 a copy kept
      // although there was nothing to keep.
      if (file.read().status != ReadStatus::Unreadable) return 1;
      if (!file.write(*coins(3))) return 2;
      return file.keptAside().empty() ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    std::string log = slurp(dir.path() / "stderr");
    EXPECT_NE(log.find(kind), std::string::npos) << log;
    EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
    // symlink_status does not follow links, so a link still in place would fail here. The save
    // must have replaced the link itself and not written to its target.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(save)));
    EXPECT_EQ(SaveFile(dir.path()).read().record->value("tcoin").asInt(), 3);
    EXPECT_TRUE(namesWith(dir.path(), "unreadable").empty());
  }
}

// Whatever lies at the names a save might use for its temporary file is never
// written through: a link there keeps its target as it was.
TEST(SaveFile, LinkAtTheTemporaryNameIsNotFollowed) {
  TempDir dir;
  const auto victim = dir.path() / "victim";
  spill(victim, "precious");
  // The link has the plain .tmp name, and its target lies in the same directory, where a write
  // through it would succeed and show.
  std::filesystem::create_symlink(victim, dir.path() / "Quarrowin.conf.tmp");
  SaveFile file(dir.path());
  ASSERT_TRUE(file.write(*coins(4)));
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_EQ(SaveFile(dir.path()).read().record->value("tcoin").asInt(), 4);
}

TEST(SaveFile, TemporariesLeftByAKilledGameAreRemoved) {
  TempDir dir;
  SaveFile file(dir.path());
  ASSERT_TRUE(file.write(*coins(5)));
  spill(dir.path() / "Quarrowin.conf.unreadable-20250101T000000Z", "kept");
  // These are a plain temporary name, one with a random-looking ending and the temporary file of a
  // kept copy. The finished kept copy has to survive.
  for (const char* left : {"Quarrowin.conf.tmp", "Quarrowin.conf.tmp-abcdefghijkl",
                           "Quarrowin.conf.unreadable-20250101T000000Z.tmp-mnopqrstuvwx"})
    spill(dir.path() / left, "half a save");
  // Neither of the next two may be removed: one has a matching name but is a directory, the other
  // does not begin with the save's name.
  std::filesystem::create_directory(dir.path() / "Quarrowin.conf.tmp-directory");
  spill(dir.path() / "other.tmp-abc", "not ours");
  file.removeLeftTemporaries();
  EXPECT_EQ(
      namesWith(dir.path(), ""),
      (std::vector<std::string>{"Quarrowin.conf", "Quarrowin.conf.tmp-directory",
                                "Quarrowin.conf.unreadable-20250101T000000Z", "other.tmp-abc"}));
  EXPECT_EQ(file.read().record->value("tcoin").asInt(), 5);
}

TEST(SaveFile, WritesInTheBackgroundLandInOrder) {
  TempDir dir;
  {
    SaveFile file(dir.path());
    // The record is a temporary that the caller gives up at once, while the write may still be
    // waiting.
    for (int n = 1; n <= 50; ++n) ASSERT_TRUE(file.writeSoon(*fullRecord(n)));
    file.flush();
    // flush returns only when the queued writes are done, so the newest generation must already be
    // on the disk.
    EXPECT_EQ(SaveFile(dir.path()).read().record->value("generation").asInt(), 50);
    // A write waits for the one under way and makes the waiting ones needless.
    for (int n = 51; n <= 60; ++n) ASSERT_TRUE(file.writeSoon(*fullRecord(n)));
    ASSERT_TRUE(file.write(*fullRecord(100)));
    file.flush();
    // Generation 100 after the flush shows that none of the waiting writes 51 to 60 landed on top
    // of the direct one.
    EXPECT_EQ(SaveFile(dir.path()).read().record->value("generation").asInt(), 100);
    ASSERT_TRUE(file.writeSoon(*fullRecord(101)));
  }  // gone with a write still waiting: it is done first
  // Nothing flushed generation 101 by hand, so the destructor has to finish it before the object
  // goes.
  EXPECT_EQ(SaveFile(dir.path()).read().record->value("generation").asInt(), 101);
  EXPECT_TRUE(namesWith(dir.path(), ".tmp").empty());
}

TEST(SaveFile, ReadableFileIsNotKeptAside) {
  TempDir dir;
  SaveFile file(dir.path());
  auto record = amf3::makeObject();
  record->set("tcoin", 1);
  ASSERT_TRUE(file.write(*record));
  ASSERT_EQ(file.read().status, ReadStatus::Ok);
  ASSERT_TRUE(file.write(*record));
  EXPECT_TRUE(namesWith(dir.path(), "unreadable").empty());
}

// Starts each test with a good save of 40 coins and its exact bytes, so that expectOldFileIntact
// can show that a failed write changed neither the file nor what is read from it.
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
    // An empty log has to be stopped here: find would return npos and size() - 1 would wrap round
    // to the same value, so the next check would pass.
    ASSERT_FALSE(log.empty());
    // The first line break must also be the last character, which means exactly one complete line.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  }

  TempDir dir_;
  amf3::ObjectPtr old_;
  std::string oldBytes_;
};

TEST_F(FailedWrite, TemporaryFileCannotBeCreated) {
  // A name the file system takes, but not with a temporary file's suffix.
  const std::string name(240, 'q');
  // With an ending like .tmp-abcdefghijkl, 17 characters, the name grows to 257, over the 255
  // bytes that common file systems allow.
  spill(dir_.path() / name, oldBytes_);
  SaveFile file(dir_.path(), name);
  ASSERT_EQ(file.read().status, ReadStatus::Ok);
  std::string log = failingWrite(file);
  expectOneLine(log);
  EXPECT_NE(log.find("cannot create"), std::string::npos) << log;
  EXPECT_EQ(slurp(dir_.path() / name), oldBytes_);
  EXPECT_TRUE(namesWith(dir_.path(), ".tmp").empty());
}

TEST_F(FailedWrite, DiskFillsUpInTheMiddleOfTheWrite) {
  // A file size limit fails the write part-way, as a full disk does; run in a
  // child so the limit stays there.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The full record takes about 1.7 MB, so a limit of 64 KiB is reached well inside the write.
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SaveFile file(dir_.path());
    bool written = file.write(*fullRecord());
    ::_exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The child exits with 1 if write returned true, so 0 is the expected failure.
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  expectOldFileIntact();
  EXPECT_TRUE(namesWith(dir_.path(), ".tmp").empty());
}

TEST_F(FailedWrite, TargetIsADirectory) {
  TempDir other;
  std::filesystem::create_directory(other.path() / "Quarrowin.conf");
  // A file inside shows whether the directory was emptied or replaced by the failed write.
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
  // Here the encoding fails and not the file system; the rules stay the same: false, one log line
  // and the old save untouched.
  EXPECT_FALSE(file.write(*bad));
  expectOneLine(::testing::internal::GetCapturedStderr());
  expectOldFileIntact();
}

TEST_F(FailedWrite, ReadOnlyDirectory) {
  // Root may create files in a directory whatever its permission bits say, so the write would not
  // fail.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  std::filesystem::permissions(
      dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  SaveFile file(dir_.path());
  expectOneLine(failingWrite(file));
  // Restored before the last checks, so that the directory can be cleared at the end. A failed
  // ASSERT in expectOneLine leaves only that helper, so this line is still reached.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  expectOldFileIntact();
}

TEST_F(FailedWrite, UnreadableFileThatCannotBeKeptAsideIsNotReplaced) {
  // Short enough for a temporary file beside it, too long for a kept copy's name.
  const std::string name(233, 'q');
  // 233 characters plus 17 for a temporary ending make 250, which fits in 255; plus 28 for an
  // ending like .unreadable-20250101T000000Z they make 261, which does not.
  const auto save = dir_.path() / name;
  spill(save, "damaged");
  SaveFile file(dir_.path(), name);
  ASSERT_EQ(file.read().status, ReadStatus::Unreadable);
  std::string log = failingWrite(file);
  expectOneLine(log);
  EXPECT_NE(log.find("cannot keep the unreadable file"), std::string::npos) << log;
  // If the damaged file cannot be kept, it must not be overwritten either: the write fails and the
  // only copy stays in place.
  EXPECT_EQ(slurp(save), "damaged");
  EXPECT_TRUE(namesWith(dir_.path(), ".tmp").empty());
  // Once nothing is left to keep (the player moved it away), saves go through.
  std::filesystem::rename(save, dir_.path() / "moved");
  // The same SaveFile succeeds now, so the earlier failure does not block it for good.
  EXPECT_TRUE(file.write(*old_));
  EXPECT_EQ(SaveFile(dir_.path(), name).read().record->value("tcoin").asInt(), 40);
}

}  // namespace
}  // namespace host
