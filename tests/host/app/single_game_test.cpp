// One game per data directory: a second start on the same directory is
// refused while the first runs, and never touches the save, however often the
// first is killed in the middle of its saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "host/save/save_file.h"
#include "tests/host/app/game_process.h"

namespace app::test {
namespace {

// The language page, and a language chosen every 30 virtual ms: a save each.
std::filesystem::path writeLanguageScript(const std::filesystem::path& dir) {
  auto path = dir / "languages.txt";
  std::ofstream script(path);
  script << "wait 5000\ntap Titlecontinue34\nexpect screen lang\n";
  for (int i = 0; i < 3000; ++i) script << "tap l" << (i % 20 + 1) << "\nwait 30\n";
  return path;
}

struct Snapshot {
  std::string bytes;
  ino_t inode = 0;
  std::int64_t modified = 0;
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const std::filesystem::path& file) {
  Snapshot s;
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    s.inode = info.st_ino;
    s.modified = info.st_mtim.tv_sec * 1'000'000'000ll + info.st_mtim.tv_nsec;
    s.bytes = slurp(file);
  }
  return s;
}

bool holdsTheLock(const std::filesystem::path& dir, pid_t pid) {
  return slurp(dir / "Quarrowin.lock") == std::to_string(pid) + "\n";
}

TEST(SingleGame, SecondStartIsRefusedAndTheFirstsSaveStaysWhole) {
  host::test::TempDir scratch;
  const auto data = scratch.path() / "data";
  const auto script = writeLanguageScript(scratch.path());
  const auto save = data / "Quarrowin.conf";
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> killAfterUs(0, 40'000);
  int killedMidSave = 0;
  for (int round = 1; round <= 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GameProcess first(data, script, scratch.path() / "first.err");
    ASSERT_TRUE(first.started());
    // A sanitized build on a loaded machine can take seconds to start.
    for (int ms = 0; ms < 60'000 && !holdsTheLock(data, first.pid()); ms += 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(holdsTheLock(data, first.pid())) << slurp(scratch.path() / "first.err");

    // Held still (maybe in the middle of a save) while the second one tries.
    first.stop();
    Snapshot before = snapshot(save);
    GameProcess second(data, script, scratch.path() / "second.err");
    EXPECT_EQ(second.wait(), 3);
    std::string refusal = slurp(scratch.path() / "second.err");
    EXPECT_NE(refusal.find("already running"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(std::to_string(first.pid())), std::string::npos) << refusal;
    EXPECT_TRUE(snapshot(save) == before) << "the refused start touched the save";
    first.signal(SIGCONT);

    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
    first.signal(SIGKILL);
    EXPECT_EQ(first.wait(), 128 + SIGKILL);

    // What the killed game left is a whole record (after its first save).
    host::ReadResult r = host::SaveFile(data).read();
    if (r.status == host::ReadStatus::Missing && round == 1) continue;
    ASSERT_EQ(r.status, host::ReadStatus::Ok);
    EXPECT_TRUE(r.record->has("tcoin"));
    EXPECT_TRUE(r.record->has("isGiftBoxAvaiable"));
    // At most the temporary file of the save it was killed in; the next
    // start removes it.
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      temporaries += entry.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_LE(temporaries, 1);
    killedMidSave += temporaries;
  }
  std::printf("%d of 200 kills landed inside a save\n", killedMidSave);
}

}  // namespace
}  // namespace app::test
