#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace platform {

struct StorageLocation {
  std::filesystem::path directory;  // empty when none could be made
  std::string error;                // why, when directory is empty
  // Places given but not used, and why ("XDG_DATA_HOME is not an absolute path").
  std::vector<std::string> ignored;
  bool ok() const { return !directory.empty(); }
};

// Where the desktop keeps the application's private files, in order of
// precedence: an explicit path (--data-dir, taken from the working directory
// when relative), $QUARROWIN_DATA_DIR, $XDG_DATA_HOME/Quarrowin,
// $HOME/.local/share/Quarrowin, then SDL's preference path. A place from the
// environment or SDL is used only when it is an absolute path; otherwise the
// next one is tried. The directory is made (mode 0700 for every level it
// creates) when missing.
struct StorageOptions {
  std::optional<std::string> explicitPath;
  Environment environment = processEnvironment();
  // The last resort; SDL_GetPrefPath("Quarrowin", "Quarrowin") by default.
  std::function<std::optional<std::string>()> preferencePath;
};

// The directory chosen, without touching the file system; what was passed
// over is added to ignored.
std::optional<std::filesystem::path> chooseStorageDirectory(
    const StorageOptions& options, std::vector<std::string>* ignored = nullptr);

// Chooses and makes the directory.
StorageLocation resolveStorageDirectory(const StorageOptions& options = {});

// Makes the directory and any missing parents with mode 0700; true when it
// exists as a directory afterwards.
bool makePrivateDirectory(const std::filesystem::path& directory, std::string* error = nullptr);

// One game per data directory: an advisory lock (flock) on "Quarrowin.lock"
// in it, held while the object lives and let go by the system when the
// process ends, however it ends.
class DirectoryLock {
 public:
  enum class Outcome { Taken, HeldElsewhere, Failed };

  // Takes the lock without waiting. HeldElsewhere: another process has it
  // (message names it); Failed: the lock file cannot be used (message says why).
  static Outcome take(const std::filesystem::path& directory, std::optional<DirectoryLock>& lock,
                      std::string& message);

  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
