#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/storage.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  StorageTest() {
    root = fs::temp_directory_path() /
           ("quarrowin_storage_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~StorageTest() override { fs::remove_all(root); }

  StorageOptions options(std::map<std::string, std::string> env,
                         std::optional<std::string> explicitPath = std::nullopt) {
    StorageOptions o;
    o.explicitPath = std::move(explicitPath);
    o.environment = [env = std::move(env)](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    o.preferencePath = [this] {
      return (root / "pref" / "Quarrowin" / "Quarrowin").string() + "/";
    };
    return o;
  }

  fs::path root;
};

TEST_F(StorageTest, PrecedenceIsExplicitThenDataDirThenXdgThenPreferencePath) {
  std::string explicitDir = (root / "cli").string();
  std::map<std::string, std::string> env = {{"QUARROWIN_DATA_DIR", (root / "env").string()},
                                            {"XDG_DATA_HOME", (root / "xdg").string()}};
  EXPECT_EQ(chooseStorageDirectory(options(env, explicitDir)), fs::path(explicitDir));
  EXPECT_EQ(chooseStorageDirectory(options(env)), root / "env");
  env.erase("QUARROWIN_DATA_DIR");
  EXPECT_EQ(chooseStorageDirectory(options(env)), root / "xdg" / "Quarrowin");
  env.erase("XDG_DATA_HOME");
  auto location = resolveStorageDirectory(options(env));
  ASSERT_TRUE(location.ok()) << location.error;
  EXPECT_EQ(location.directory, root / "pref" / "Quarrowin" / "Quarrowin");
}

TEST_F(StorageTest, RelativeXdgBaseIsIgnored) {
  EXPECT_EQ(chooseStorageDirectory(options({{"XDG_DATA_HOME", "relative/dir"}})),
            fs::path((root / "pref" / "Quarrowin" / "Quarrowin").string() + "/"));
}

TEST_F(StorageTest, MissingDirectoriesAreMadePrivate) {
  auto location = resolveStorageDirectory(options({}, (root / "a" / "b").string()));
  ASSERT_TRUE(location.ok()) << location.error;
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  struct stat info {};
  ASSERT_EQ(::stat((root / "a" / "b").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((root / "a").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Already there: fine, and left as it was.
  EXPECT_TRUE(resolveStorageDirectory(options({}, (root / "a" / "b").string())).ok());
}

TEST_F(StorageTest, AFileInTheWayIsAClearError) {
  std::ofstream(root / "file") << "x";
  auto location = resolveStorageDirectory(options({}, (root / "file" / "sub").string()));
  EXPECT_FALSE(location.ok());
  EXPECT_FALSE(location.error.empty());
  location = resolveStorageDirectory(options({}, (root / "file").string()));
  EXPECT_FALSE(location.ok());
}

TEST_F(StorageTest, NoCandidateAtAllIsAnError) {
  StorageOptions o = options({});
  o.preferencePath = [] { return std::optional<std::string>(); };
  auto location = resolveStorageDirectory(o);
  EXPECT_FALSE(location.ok());
  EXPECT_FALSE(location.error.empty());
}

}  // namespace
}  // namespace platform
