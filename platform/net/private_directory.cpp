/*
 * Opens a directory reserved for the current user, creates randomly named files in it and writes
 * whole buffers. The directory's descriptor is what callers pass on to createFreshFile(), so files
 * are made in the directory that was checked even if its path changes later.
 */
#include "platform/net/private_directory.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

FdGuard::~FdGuard() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads errno, so it must run before another call can overwrite it.
std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

int openPrivateDirectory(const std::filesystem::path& directory, std::string& error) {
  std::error_code ec;
  // The result in ec is not looked at: if the parents are still missing, mkdir() below fails and
  // gives the reason.
  std::filesystem::create_directories(directory.parent_path(), ec);
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    error = errnoText("cannot make module directory");
    return -1;
  }
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = errnoText("cannot open module directory");
    return -1;
  }
  struct stat info {};
  // The checks use the open descriptor, not the path, so they concern the very directory that is
  // returned.
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    error = "module directory is not a directory of this user";
    ::close(fd);
    return -1;
  }
  if ((info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0) {
    error = errnoText("cannot restrict module directory");
    ::close(fd);
    return -1;
  }
  return fd;
}

int createFreshFile(int directory, const std::string& prefix, const std::string& suffix,
                    std::string& name) {
  if (sodium_init() < 0) return -1;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    std::uint8_t random[12];
    randombytes_buf(random, sizeof random);
    // 12 random bytes make 24 hex digits, plus the terminating zero.
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    name = prefix + hex + suffix;
    fd =
        ::openat(directory, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name already taken is worth another try, up to 8 in all.
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure, since retrying without progress could loop for ever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform
