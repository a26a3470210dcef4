/*
 * Exercises a record that keeps one version number per level number in a file inside a given
 * directory. The fixture gives each test its own temporary root. Tests fill the file through
 * record() or by writing it directly, then compare what read() returns. A failure is expected to
 * show as a false result together with text in the error string.
 */
#include "platform/net/module_versions.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Versions = std::map<std::uint32_t, std::uint64_t>;

class ModuleVersionRecordTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, so root is taken from pattern only after the call. The
  // modules directory is named but not created, which lets a test start with no directory at all.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quarrowin-versions-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    directory = root / "modules";
  }
  void TearDown() override { fs::remove_all(root); }

  Versions read(const platform::ModuleVersionRecord& record) {
    std::string error;
    auto versions = record.read(error);
    EXPECT_TRUE(versions) << error;
    return versions.value_or(Versions{});
  }

  fs::path root;
  fs::path directory;
};

TEST_F(ModuleVersionRecordTest, KeepsTheNewestVersionOfEachLevelAcrossInstances) {
  std::string error;
  EXPECT_EQ(read(platform::ModuleVersionRecord(directory)), Versions{});
  {
    platform::ModuleVersionRecord record(directory);
    ASSERT_TRUE(record.record(7, 3, error)) << error;
    ASSERT_TRUE(record.record(12, 1, error)) << error;
    ASSERT_TRUE(record.record(7, 2, error)) << error;  // never lowered
    // This is 2^64 - 1, the largest value a version can hold, so a signed or narrower conversion
    // on the way to the file and back would show.
    ASSERT_TRUE(record.record(12, 18446744073709551615ull, error)) << error;
  }
  // A later run reads what an earlier one wrote.
  const platform::ModuleVersionRecord later(directory);
  EXPECT_EQ(read(later), (Versions{{7, 3}, {12, 18446744073709551615ull}}));

  struct stat file {};
  ASSERT_EQ(::stat(later.file().c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  struct stat dir {};
  ASSERT_EQ(::stat(directory.c_str(), &dir), 0);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

TEST_F(ModuleVersionRecordTest, LinesThatAreNotTwoNumbersAreSkipped) {
  fs::create_directories(directory);
  // Only "7 3", "7 5" and "11 6" count. The second line for level 7 replaces 3 with 5, and the
  // last line counts although no newline ends it.
  std::ofstream(directory / "versions") << "7 3\nseven 4\n8\n9 -1\n\n10 2 extra\n7 5\n11 6";
  EXPECT_EQ(read(platform::ModuleVersionRecord(directory)), (Versions{{7, 5}, {11, 6}}));
}

// A record that is there but cannot be read must not read as "nothing loaded yet".
TEST_F(ModuleVersionRecordTest, UnreadableRecordIsAnErrorNotAnEmptyRecord) {
  const struct {
    const char* name;
    void (*make)(const fs::path& file);
  } cases[] = {
      {"directory", [](const fs::path& f) { fs::create_directory(f); }},
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"link", [](const fs::path& f) { fs::create_symlink("/etc/hostname", f); }},
      {"huge",
       [](const fs::path& f) {
         std::ofstream(f) << "7 1\n";
         // Growing the file to 1 MiB pads it with zero bytes, so it is refused even though its
         // first line is well formed.
         fs::resize_file(f, 1 << 20);
       }},
  };
  for (const auto& c : cases) {
    fs::remove_all(directory);
    fs::create_directories(directory);
    const platform::ModuleVersionRecord record(directory);
    c.make(record.file());
    std::string error;
    EXPECT_FALSE(record.read(error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    error.clear();
    // Recording must fail too, or a new entry could replace a record whose contents were never
    // read.
    EXPECT_FALSE(record.record(7, 1, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
