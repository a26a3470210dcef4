#include "platform/storage.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::optional<std::string> sdlPreferencePath() {
  char* path = SDL_GetPrefPath("Quarrowin", "Quarrowin");
  if (path == nullptr) return std::nullopt;
  std::string result(path);
  SDL_free(path);
  return result;
}

}  // namespace

std::optional<std::filesystem::path> chooseStorageDirectory(const StorageOptions& options) {
  if (options.explicitPath && !options.explicitPath->empty())
    return std::filesystem::path(*options.explicitPath);
  if (options.environment) {
    if (auto dir = options.environment("QUARROWIN_DATA_DIR")) return std::filesystem::path(*dir);
    // The XDG rules ignore a relative base directory.
    if (auto xdg = options.environment("XDG_DATA_HOME");
        xdg && std::filesystem::path(*xdg).is_absolute())
      return std::filesystem::path(*xdg) / "Quarrowin";
  }
  auto fallback = options.preferencePath ? options.preferencePath() : sdlPreferencePath();
  if (fallback && !fallback->empty()) return std::filesystem::path(*fallback);
  return std::nullopt;
}

bool makePrivateDirectory(const std::filesystem::path& directory, std::string* error) {
  std::filesystem::path built;
  for (const auto& part : directory) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = "cannot make " + built.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(directory, ec)) {
    if (error) *error = directory.string() + " is not a directory";
    return false;
  }
  return true;
}

StorageLocation resolveStorageDirectory(const StorageOptions& options) {
  StorageLocation location;
  auto chosen = chooseStorageDirectory(options);
  if (!chosen) {
    location.error = "no storage directory: no home or preference path";
    return location;
  }
  std::filesystem::path dir = chosen->lexically_normal();
  if (dir.has_filename() == false && dir.has_parent_path()) dir = dir.parent_path();
  if (makePrivateDirectory(dir, &location.error)) location.directory = dir;
  return location;
}

}  // namespace platform
