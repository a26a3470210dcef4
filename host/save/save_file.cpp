#include "host/save/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "host/save/atomic_file.h"

namespace host {
namespace {

void logFailure(const std::filesystem::path& path, const std::string& why) {
  std::fprintf(stderr, "save file %s not written: %s\n", path.c_str(), why.c_str());
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

enum class Slurp { Ok, Missing, Failed };

// Reads a regular file of at most maxSize bytes.
Slurp readWholeFile(const std::filesystem::path& path, std::size_t maxSize, std::string& bytes) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return errno == ENOENT ? Slurp::Missing : Slurp::Failed;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Slurp::Failed;
  if (static_cast<std::uint64_t>(info.st_size) > maxSize) return Slurp::Failed;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Slurp::Failed;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > maxSize) return Slurp::Failed;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return Slurp::Ok;
}

bool copyInto(int from, int to, std::string& error) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("read failed: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    if (!writeAll(to, buffer, static_cast<std::size_t>(n), error)) return false;
  }
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path directory, std::string fileName)
    : directory_(std::move(directory)), path_(directory_ / fileName) {}

const std::filesystem::path& SaveFile::path() const { return path_; }

std::filesystem::path SaveFile::asidePath() const {
  std::filesystem::path aside = path_;
  aside += ".unreadable";
  return aside;
}

ReadResult SaveFile::read() {
  ReadResult result;
  std::string bytes;
  Slurp slurp = readWholeFile(path_, kMaxFileSize, bytes);
  unreadablePending_ = false;
  if (slurp == Slurp::Missing) {
    result.status = ReadStatus::Missing;
    return result;
  }
  if (slurp == Slurp::Ok) {
    amf3::DecodeResult decoded = amf3::decode(bytes);
    if (decoded.ok() && decoded.value.isObject()) {
      result.status = ReadStatus::Ok;
      result.record = decoded.value.asObject();
      return result;
    }
  }
  result.status = ReadStatus::Unreadable;
  unreadablePending_ = true;
  return result;
}

bool SaveFile::keepUnreadableAside() {
  FileDescriptor source(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) {
    if (errno == ENOENT) return true;  // gone already: nothing left to keep
    logFailure(path_, std::string("cannot keep the unreadable file: ") + std::strerror(errno));
    return false;
  }
  std::string error;
  if (!replaceFileAtomically(
          asidePath(), [&](int fd, std::string& e) { return copyInto(source.get(), fd, e); },
          error)) {
    logFailure(path_, "cannot keep the unreadable file: " + error);
    return false;
  }
  return true;
}

bool SaveFile::write(const amf3::Object& record) {
  std::string encodeError;
  if (!amf3::encodeInto(record, buffer_, encodeError)) {
    logFailure(path_, "cannot encode the record: " + encodeError);
    return false;
  }
  if (buffer_.size() > kMaxFileSize) {
    logFailure(path_, "record too large");
    return false;
  }
  std::error_code ignored;
  std::filesystem::create_directories(directory_, ignored);
  // An unreadable file is never replaced before a copy of it is safe.
  if (unreadablePending_) {
    if (!keepUnreadableAside()) return false;
    unreadablePending_ = false;
  }
  std::string error;
  bool ok = replaceFileAtomically(
      path_,
      [&](int fd, std::string& e) { return writeAll(fd, buffer_.data(), buffer_.size(), e); },
      error);
  if (!ok) logFailure(path_, error);
  return ok;
}

}  // namespace host
