#include "host/save/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {
namespace {

std::string describe(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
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
  // One fixed name: a temporary file left by a crash is simply reused.
  std::filesystem::path temp = target;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe("cannot create", temp);
    return false;
  }
  bool ok = fill(fd, error);
  if (ok && ::fsync(fd) != 0) {
    error = describe("cannot flush", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = describe("cannot close", temp);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = describe("cannot rename over", target);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Makes the rename itself durable. Some file systems cannot sync a
  // directory; the new record is in place either way.
  std::filesystem::path directory = target.parent_path();
  if (directory.empty()) directory = ".";
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace host
