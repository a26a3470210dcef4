#pragma once

// File helpers of the private store of downloaded modules: its directory, fresh files in
// it that nobody can have prepared, and writes that do not stop half-way.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

namespace platform {

// Closes a descriptor on every early return.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard();
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string errnoText(const char* what);

// Opens the private directory, making it when absent. Refuses a directory that is not
// ours or is a symbolic link; tightens our own to 0700. -1 with the reason in error.
int openPrivateDirectory(const std::filesystem::path& directory, std::string& error);

// A new 0600 file in the directory under a random name "<prefix><random><suffix>"
// (O_EXCL, no links followed); the name is stored in name. -1 when none can be made.
int createFreshFile(int directory, const std::string& prefix, const std::string& suffix,
                    std::string& name);

bool writeAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace platform
