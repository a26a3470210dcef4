/*
 * Picks the directory for the application's private files, makes it, and locks it for one process.
 * chooseStorageDirectory tries the candidates in order and collects notes on places it passed
 * over; resolveStorageDirectory tidies its choice, hands it to makePrivateDirectory, and reports
 * failure of either step as text in the StorageLocation. DirectoryLock::take is a separate step
 * that needs the directory to exist already, since it creates only the lock file. The lock lasts
 * as long as the descriptor, which one DirectoryLock owns at a time and passes on when moved.
 */
#include "platform/storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

std::optional<std::string> sdlPreferencePath() {
  // On this desktop SDL builds its path from XDG_DATA_HOME, else HOME, taken
  // as they are (and makes the directories): a relative one would put the
  // save under the working directory, an empty HOME under /.local/share.
  // Asked only when the variable it would use is absolute or not set.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable set to the empty string still counts as the one used: an empty XDG_DATA_HOME is not
  // absolute, so the answer is nullopt and HOME is not consulted.
  const char* used = xdg ? xdg : std::getenv("HOME");
  if (used && !std::filesystem::path(used).is_absolute()) return std::nullopt;
  char* path = SDL_GetPrefPath("Quarrowin", "Quarrowin");
  if (path == nullptr) return std::nullopt;
  std::string result(path);
  SDL_free(path);
  return result;
}

// A variable's value when it names an absolute path; otherwise notes why not
// (an unset one only when noteMissing).
std::optional<std::filesystem::path> absoluteFrom(const Environment& environment, const char* name,
                                                  bool noteMissing,
                                                  std::vector<std::string>* ignored) {
  std::optional<std::string> value = environment(name);
  if (!value || value->empty()) {
    if (ignored && noteMissing) ignored->push_back(std::string(name) + " is empty or not set");
    return std::nullopt;
  }
  std::filesystem::path path(*value);
  if (!path.is_absolute()) {
    if (ignored)
      ignored->push_back(std::string(name) + " is not an absolute path (" + *value + ")");
    return std::nullopt;
  }
  return path;
}

}  // namespace

std::optional<std::filesystem::path> chooseStorageDirectory(const StorageOptions& options,
                                                            std::vector<std::string>* ignored) {
  if (options.explicitPath && !options.explicitPath->empty()) {
    std::error_code error;
    // Making a path absolute only joins it to the working directory, so it need not exist yet. A
    // failure is noted and the search goes on with the environment.
    std::filesystem::path path = std::filesystem::absolute(*options.explicitPath, error);
    if (!error) return path;
    if (ignored) ignored->push_back("--data-dir cannot be made absolute: " + error.message());
  }
  if (options.environment) {
    if (auto dir = absoluteFrom(options.environment, "QUARROWIN_DATA_DIR", false, ignored))
      return dir;
    if (auto xdg = absoluteFrom(options.environment, "XDG_DATA_HOME", false, ignored))
      return *xdg / "Quarrowin";
    if (auto home = absoluteFrom(options.environment, "HOME", true, ignored))
      return *home / ".local" / "share" / "Quarrowin";
  }
  auto fallback = options.preferencePath ? options.preferencePath() : sdlPreferencePath();
  if (fallback && !fallback->empty()) {
    std::filesystem::path path(*fallback);
    if (path.is_absolute()) return path;
    if (ignored) ignored->push_back("the preference path is not absolute (" + *fallback + ")");
  }
  return std::nullopt;
}

bool makePrivateDirectory(const std::filesystem::path& directory, std::string* error) {
  std::filesystem::path built;
  // For /home/ann/data, built grows through /, /home, /home/ann and /home/ann/data. Levels that
  // exist answer EEXIST and keep the mode they have; only new ones get 0700.
  for (const auto& part : directory) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = "cannot make " + built.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  std::error_code ec;
  // EEXIST also comes back when the last name is an ordinary file, so the loop alone does not
  // prove there is a directory.
  if (!std::filesystem::is_directory(directory, ec)) {
    if (error) *error = directory.string() + " is not a directory";
    return false;
  }
  return true;
}

StorageLocation resolveStorageDirectory(const StorageOptions& options) {
  StorageLocation location;
  auto chosen = chooseStorageDirectory(options, &location.ignored);
  if (!chosen) {
    location.error = "no usable data directory";
    for (std::size_t i = 0; i < location.ignored.size(); ++i)
      location.error += (i == 0 ? ": " : "; ") + location.ignored[i];
    if (location.ignored.empty()) location.error += ": neither a home nor a preference path";
    location.error += "; give one with --data-dir DIR";
    return location;
  }
  std::filesystem::path dir = chosen->lexically_normal();
  // Normalising keeps a trailing slash, which leaves the file name empty: /data/q/ becomes /data/q
  // here. The root is its own parent and stays as it is.
  if (dir.has_filename() == false && dir.has_parent_path()) dir = dir.parent_path();
  if (makePrivateDirectory(dir, &location.error)) location.directory = dir;
  return location;
}

DirectoryLock::Outcome DirectoryLock::take(const std::filesystem::path& directory,
                                           std::optional<DirectoryLock>& lock,
                                           std::string& message) {
  const std::filesystem::path file = directory / "Quarrowin.lock";
  // The file is opened without O_TRUNC because it may hold another process's number. O_NOFOLLOW
  // refuses a symbolic link under this name, and O_CLOEXEC keeps a program started by exec from
  // inheriting the descriptor and so the lock.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    message = "cannot use the lock file " + file.string() + ": " + std::strerror(errno);
    return Outcome::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      // The holder wrote its process number into the file.
      char text[32] = {};
      // The holder locks before it writes, so the file can still be empty here; the message then
      // leaves the number out.
      ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : "";
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      message = "Quarrowin is already running with the data directory " + directory.string() +
                (holder.empty() ? "" : " (process " + holder + ")");
      ::close(fd);
      return Outcome::HeldElsewhere;
    }
    message = "cannot lock " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return Outcome::Failed;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  // Written only once the lock is held. Without emptying the file first, 123 written over 45678
  // would leave a stray 8 on a second line. Failing to write the number does not give up the lock.
  if (::ftruncate(fd, 0) == 0) {
    ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)ignored;
  }
  // The temporary hands its descriptor over and is left with -1, so its destructor does not close
  // the file and drop the lock.
  lock.emplace(DirectoryLock(fd));
  return Outcome::Taken;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
