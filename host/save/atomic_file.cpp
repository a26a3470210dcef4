#include "host/save/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace host {
namespace {

std::string describe(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Twelve random letters for a temporary name.
std::string randomLetters() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    // No entropy at hand: the process, a counter and the clock differ enough,
    // and O_EXCL still guards against a clash.
    static std::atomic<std::uint64_t> counter{0};
    bits = (static_cast<std::uint64_t>(::getpid()) << 40) ^ (counter++ << 20) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz012345";
  std::string out;
  for (int i = 0; i < 12; ++i, bits >>= 5) out += kLetters[bits & 31];
  return out;
}

// A new file beside target, never an existing one and never through a link.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temp,
                    std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += ".tmp-" + randomLetters();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  error = describe("cannot create", temp);
  return -1;
}

// Fills, flushes and closes a new temporary file beside target.
bool writeTemporary(const std::filesystem::path& target,
                    const std::function<bool(int fd, std::string& error)>& fill,
                    std::filesystem::path& temp, std::string& error) {
  int fd = createTemporary(target, temp, error);
  if (fd < 0) return false;
  bool ok = fill(fd, error);
  if (ok && ::fsync(fd) != 0) {
    error = describe("cannot flush", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = describe("cannot close", temp);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Makes a rename durable. Some file systems cannot sync a directory; the
// new file is in place either way.
void flushDirectoryOf(const std::filesystem::path& file) {
  std::filesystem::path directory = file.parent_path();
  if (directory.empty()) directory = ".";
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

// rename(2) that fails with EEXIST instead of replacing.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

bool writeAll(int fd, const char* data, std::size_t size, std::string& error) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("write failed: ") + std::strerror(errno);
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool replaceFileAtomically(const std::filesystem::path& target,
                           const std::function<bool(int fd, std::string& error)>& fill,
                           std::string& error) {
  std::filesystem::path temp;
  if (!writeTemporary(target, fill, temp, error)) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = describe("cannot rename over", target);
    ::unlink(temp.c_str());
    return false;
  }
  flushDirectoryOf(target);
  return true;
}

bool renameToNewName(const std::filesystem::path& from,
                     const std::function<std::filesystem::path(int attempt)>& nameFor,
                     std::filesystem::path& placed, std::string& error) {
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    std::filesystem::path name = nameFor(attempt);
    if (renameNoReplace(from, name) == 0) {
      placed = name;
      flushDirectoryOf(name);
      return true;
    }
    if (errno != EEXIST) {
      error = describe("cannot rename to", name);
      return false;
    }
  }
  error = "no free name beside " + from.string();
  return false;
}

bool placeNewFileAtomically(const std::function<std::filesystem::path(int attempt)>& nameFor,
                            const std::function<bool(int fd, std::string& error)>& fill,
                            std::filesystem::path& placed, std::string& error) {
  std::filesystem::path temp;
  if (!writeTemporary(nameFor(1), fill, temp, error)) return false;
  if (renameToNewName(temp, nameFor, placed, error)) return true;
  ::unlink(temp.c_str());
  return false;
}

void removeLeftTemporaries(const std::filesystem::path& target) {
  // Temporaries of target and of the files placed beside it, and the single
  // fixed name earlier versions used.
  const std::string base = target.filename().string();
  const std::string fixed = base + ".tmp";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    bool temporary =
        name.rfind(base, 0) == 0 && name.find(".tmp-", base.size()) != std::string::npos;
    if (name != fixed && !temporary) continue;
    std::error_code ignored;
    if (entry.symlink_status(ignored).type() == std::filesystem::file_type::directory) continue;
    std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace host
