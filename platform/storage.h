#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace platform {

struct StorageLocation {
  std::filesystem::path directory;  // empty when none could be made
  std::string error;                // why, when directory is empty
  bool ok() const { return !directory.empty(); }
};

// Where the desktop keeps the application's private files, in order of
// precedence: an explicit path (--data-dir), $QUARROWIN_DATA_DIR,
// $XDG_DATA_HOME/Quarrowin, then SDL's preference path. The directory is made
// (mode 0700 for every level it creates) when missing.
struct StorageOptions {
  std::optional<std::string> explicitPath;
  Environment environment = processEnvironment();
  // The last resort; SDL_GetPrefPath("Quarrowin", "Quarrowin") by default.
  std::function<std::optional<std::string>()> preferencePath;
};

// The directory chosen, without touching the file system.
std::optional<std::filesystem::path> chooseStorageDirectory(const StorageOptions& options);

// Chooses and makes the directory.
StorageLocation resolveStorageDirectory(const StorageOptions& options = {});

// Makes the directory and any missing parents with mode 0700; true when it
// exists as a directory afterwards.
bool makePrivateDirectory(const std::filesystem::path& directory, std::string* error = nullptr);

}  // namespace platform
