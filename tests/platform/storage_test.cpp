/*
 * Checks where the program keeps its data: which directory is picked, how it is made, and how one
 * process at a time holds it. Tests get a fresh directory from the fixture and, through options(),
 * a made-up environment and preference path, so the outcome does not hang on the machine. Calls to
 * chooseStorageDirectory compare the path picked, while resolveStorageDirectory is checked for its
 * error text and for what it leaves on disk. The lock tests call DirectoryLock::take on the
 * fixture's directory, once from a forked child.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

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
    // The process id and test name keep tests run at the same time in separate processes out of
    // each other's directories. A leftover from an earlier run with the same id is removed before
    // the directory is made.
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
    // The map is moved into the function, so the lookup stays valid after options() returns. An
    // absent name gives nullopt and a name set to "" gives an empty string; the rules tell the two
    // apart.
    o.environment = [env = std::move(env)](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    // This holds the fixture's pointer, so the options must not outlive the test. The ending slash
    // matters when comparing: as an fs::path, "a/b/" has an empty last element and does not equal
    // "a/b".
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
  // Taking the winner away lets the next rule decide. The XDG base gets "Quarrowin" added below
  // it, while the explicit path and QUARROWIN_DATA_DIR are used as given.
  env.erase("QUARROWIN_DATA_DIR");
  EXPECT_EQ(chooseStorageDirectory(options(env)), root / "xdg" / "Quarrowin");
  env.erase("XDG_DATA_HOME");
  auto location = resolveStorageDirectory(options(env));
  ASSERT_TRUE(location.ok()) << location.error;
  // The resolved directory comes without the slash that the preference path ended with.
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
  // Owner only, for the parent as well as the last directory. A plain mkdir with mode 0777 under
  // the common umask 022 would give 0755 and fail here.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((root / "a").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Already there: fine, and left as it was.
  EXPECT_TRUE(resolveStorageDirectory(options({}, (root / "a" / "b").string())).ok());
}

TEST_F(StorageTest, AFileInTheWayIsAClearError) {
  // The temporary stream closes at the end of this statement, so the file is on disk before it is
  // used, first as a parent directory and then as the directory itself.
  std::ofstream(root / "file") << "x";
  auto location = resolveStorageDirectory(options({}, (root / "file" / "sub").string()));
  EXPECT_FALSE(location.ok());
  EXPECT_FALSE(location.error.empty());
  location = resolveStorageDirectory(options({}, (root / "file").string()));
  EXPECT_FALSE(location.ok());
}

TEST_F(StorageTest, NoCandidateAtAllIsAnError) {
  StorageOptions o = options({});
  // With an empty environment and no explicit path, this was the last rule left to give an answer.
  o.preferencePath = [] { return std::optional<std::string>(); };
  auto location = resolveStorageDirectory(o);
  EXPECT_FALSE(location.ok());
  EXPECT_FALSE(location.error.empty());
}

// Only an absolute place is used; a relative or empty one passes to the next
// rule, and an explicit relative one is taken from the working directory.
TEST_F(StorageTest, PlacesThatAreNotAbsoluteFallToTheNextRule) {
  const fs::path pref = root / "pref" / "Quarrowin" / "Quarrowin";
  const fs::path home = root / "home";
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    fs::path expected;
    // An empty XDG_DATA_HOME is passed over silently, as if unset, but an empty HOME is reported.
    bool noted = true;  // the place passed over is named
  };
  const Case cases[] = {
      {"relative XDG_DATA_HOME, HOME set",
       {{"XDG_DATA_HOME", "relative/dir"}, {"HOME", home.string()}},
       home / ".local" / "share" / "Quarrowin"},
      {"empty XDG_DATA_HOME, HOME set",
       {{"XDG_DATA_HOME", ""}, {"HOME", home.string()}},
       home / ".local" / "share" / "Quarrowin",
       false},
      {"relative QUARROWIN_DATA_DIR",
       {{"QUARROWIN_DATA_DIR", "here"}, {"HOME", home.string()}},
       home / ".local" / "share" / "Quarrowin"},
      {"empty HOME", {{"HOME", ""}}, fs::path(pref.string() + "/")},
      {"relative HOME", {{"HOME", "home"}}, fs::path(pref.string() + "/")},
      {"relative XDG_DATA_HOME and empty HOME",
       {{"XDG_DATA_HOME", "relative"}, {"HOME", ""}},
       fs::path(pref.string() + "/")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a note from one case cannot satisfy the next.
    std::vector<std::string> ignored;
    EXPECT_EQ(chooseStorageDirectory(options(c.env), &ignored), c.expected);
    EXPECT_EQ(!ignored.empty(), c.noted);
  }
  EXPECT_EQ(chooseStorageDirectory(options({}, "relative/cli")),
            fs::current_path() / "relative" / "cli");
}

TEST_F(StorageTest, NoUsablePlaceSaysWhyAndHowToGiveOne) {
  // Every source is present but unusable, so the error has to give a reason for each one as well
  // as name the option that helps.
  StorageOptions o = options({{"XDG_DATA_HOME", "relative"}, {"HOME", ""}});
  o.preferencePath = [] { return std::optional<std::string>("also/relative/"); };
  auto location = resolveStorageDirectory(o);
  EXPECT_FALSE(location.ok());
  for (const char* part : {"no usable data directory", "XDG_DATA_HOME is not an absolute path",
                           "HOME is empty", "preference path is not absolute", "--data-dir"})
    EXPECT_NE(location.error.find(part), std::string::npos) << location.error;
}

// The real process environment and SDL's own preference path: with an empty
// HOME, SDL would answer /.local/share; nothing there is used.
TEST_F(StorageTest, EmptyHomeNeverLeadsToTheRootDirectory) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"HOME", "XDG_DATA_HOME", "QUARROWIN_DATA_DIR"}) {
    const char* v = std::getenv(name);
    // The value is copied because a later setenv may invalidate the pointer from getenv. Null
    // becomes nullopt, so a variable that was unset is unset again afterwards rather than set to
    // "".
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  ::setenv("HOME", "", 1);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("QUARROWIN_DATA_DIR");
  auto empty = resolveStorageDirectory(StorageOptions{});
  ::setenv("XDG_DATA_HOME", "relative", 1);
  auto relative = resolveStorageDirectory(StorageOptions{});
  // The environment belongs to the whole process, so it is put back before the results are checked
  // and before other tests run.
  for (const auto& s : saved) {
    if (s.value)
      ::setenv(s.name, s.value->c_str(), 1);
    else
      ::unsetenv(s.name);
  }
  EXPECT_FALSE(empty.ok()) << empty.directory;
  EXPECT_NE(empty.error.find("HOME is empty"), std::string::npos) << empty.error;
  EXPECT_FALSE(relative.ok()) << relative.directory;
  EXPECT_FALSE(fs::exists("relative")) << "made under the working directory";
}

TEST_F(StorageTest, OneLockHolderPerDirectory) {
  std::optional<DirectoryLock> first, second;
  std::string message;
  ASSERT_EQ(DirectoryLock::take(root, first, message), DirectoryLock::Outcome::Taken) << message;
  // This second attempt comes from the same process. A POSIX record lock alone would not refuse
  // it, since those never conflict within one process.
  EXPECT_EQ(DirectoryLock::take(root, second, message), DirectoryLock::Outcome::HeldElsewhere);
  EXPECT_FALSE(second);
  EXPECT_NE(message.find("already running"), std::string::npos) << message;
  EXPECT_NE(message.find(std::to_string(::getpid())), std::string::npos) << message;
  first.reset();
  EXPECT_EQ(DirectoryLock::take(root, second, message), DirectoryLock::Outcome::Taken) << message;
  // Let go before the fork, so that the child can take the lock itself.
  second.reset();

  // A holder killed outright lets go of the lock with its life.
  int ready[2];
  // The child sends one byte once it has tried the lock, so the parent does not race it.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  if (holder == 0) {
    std::optional<DirectoryLock> lock;
    std::string ignored;
    char ok = DirectoryLock::take(root, lock, ignored) == DirectoryLock::Outcome::Taken;
    // The child leaves by _exit, which skips destructors; a normal return would run the fixture's
    // and delete the directory the parent still uses.
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_TRUE(ok);
  EXPECT_EQ(DirectoryLock::take(root, first, message), DirectoryLock::Outcome::HeldElsewhere);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The waitpid above makes sure the holder has ended, so the kernel has already closed its files.
  EXPECT_EQ(DirectoryLock::take(root, first, message), DirectoryLock::Outcome::Taken) << message;
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(StorageTest, LinkAtTheLockFileIsRefused) {
  std::ofstream(root / "elsewhere") << "x";
  // The link's target exists, so an open that followed links would succeed. The outcome must be
  // Failed, not HeldElsewhere, as nobody holds a lock.
  fs::create_symlink(root / "elsewhere", root / "Quarrowin.lock");
  std::optional<DirectoryLock> lock;
  std::string message;
  EXPECT_EQ(DirectoryLock::take(root, lock, message), DirectoryLock::Outcome::Failed);
  EXPECT_FALSE(message.empty());
}

}  // namespace
}  // namespace platform
