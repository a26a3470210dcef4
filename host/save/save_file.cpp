/*
 * Reads the one save record from disk and writes it back, either on the caller's thread or on a
 * background thread started by the first deferred save. Both ways encode first and then meet in
 * writeBytes, where an unreadable old file is kept aside before it is replaced. mutex_ guards the
 * waiting bytes and the flags; it is released during disk work, when busy_ alone keeps a second
 * thread out of writeBytes. changed_ wakes whoever waits for those to change. buffer_ is used
 * without the lock, so write and writeSoon must not run on two threads at once.
 */
#include "host/save/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "host/save/atomic_file.h"

namespace host {
namespace {

void logLine(const std::filesystem::path& path, const std::string& what) {
  std::fprintf(stderr, "save file %s %s\n", path.c_str(), what.c_str());
}
void logFailure(const std::filesystem::path& path, const std::string& why) {
  logLine(path, "not written: " + why);
}

// Owns one descriptor and closes it on every return path. A negative value means the open failed
// and nothing is closed. Copying is deleted because two owners would close the same number twice.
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

// Opening never waits (a pipe with no writer would block for ever); only what
// fstat calls a regular file is read as a save.
int openWithoutWaiting(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor from leaking into a program started by exec.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Missing stands for ENOENT alone. Any other trouble, such as a denied permission, is Failed,
// which read() turns into an unreadable file that must be kept before the next write.
enum class Slurp { Ok, Missing, Failed };

// Reads a regular file of at most maxSize bytes; why says what went wrong.
Slurp readWholeFile(const std::filesystem::path& path, std::size_t maxSize, std::string& bytes,
                    std::string& why) {
  FileDescriptor fd(openWithoutWaiting(path));
  if (fd.get() < 0) {
    if (errno == ENOENT) return Slurp::Missing;
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return Slurp::Failed;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    why = std::string("cannot be examined: ") + std::strerror(errno);
    return Slurp::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    why = std::string("is ") + kindOf(info.st_mode) + ", not a regular file";
    return Slurp::Failed;
  }
  // Checked before reserve, so an oversized file costs no memory. A file of exactly maxSize bytes
  // is accepted.
  if (static_cast<std::uint64_t>(info.st_size) > maxSize) {
    why = "is larger than a save can be";
    return Slurp::Failed;
  }
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      return Slurp::Failed;
    }
    if (n == 0) break;
    // The file may have grown since fstat, so the limit is tested again before each append.
    if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
      why = "is larger than a save can be";
      return Slurp::Failed;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return Slurp::Ok;
}

// Copies at most limit bytes; more is a failure.
bool copyInto(int from, int to, std::size_t limit, std::string& error) {
  char buffer[64 * 1024];
  std::size_t copied = 0;
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("read failed: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    copied += static_cast<std::size_t>(n);
    // Tested before the chunk is written, so the copy never holds more than limit bytes.
    if (copied > limit) {
      error = "the file grew beyond the size of a save";
      return false;
    }
    if (!writeAll(to, buffer, static_cast<std::size_t>(n), error)) return false;
  }
}

// "20251226T145300Z": when a file was kept aside.
std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path directory, std::string fileName)
    : directory_(std::move(directory)), path_(directory_ / fileName) {}

SaveFile::~SaveFile() {
  // The order matters: flush lets waiting bytes reach the disk, then stopping_ is set under the
  // lock so the thread cannot miss it between testing its condition and going to sleep. Without a
  // writeSoon there is no thread to join.
  flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
}

const std::filesystem::path& SaveFile::path() const { return path_; }

std::filesystem::path SaveFile::keptAside() const {
  std::lock_guard lock(mutex_);
  return keptAside_;
}

void SaveFile::removeLeftTemporaries() const { host::removeLeftTemporaries(path_); }

ReadResult SaveFile::read() {
  // Waiting records go to disk first; otherwise this would return a record older than the last one
  // handed to writeSoon.
  flush();
  ReadResult result;
  std::string bytes, why;
  Slurp slurp = readWholeFile(path_, kMaxFileSize, bytes, why);
  bool unreadable = false;
  if (slurp == Slurp::Missing) {
    result.status = ReadStatus::Missing;
  } else if (slurp == Slurp::Ok) {
    amf3::DecodeResult decoded = amf3::decode(bytes);
    // Data that decodes well but is not an object at the top counts as unreadable too.
    if (decoded.ok() && decoded.value.isObject()) {
      result.status = ReadStatus::Ok;
      result.record = decoded.value.asObject();
    } else {
      unreadable = true;
    }
  } else {
    logLine(path_, why + ": not read");
    unreadable = true;
  }
  if (unreadable) result.status = ReadStatus::Unreadable;
  std::lock_guard lock(mutex_);
  // Set on every read, so a later good or missing result also cancels a keep-aside that an earlier
  // read asked for.
  unreadablePending_ = unreadable;
  return result;
}

// True means the save may go on, whether a copy was made or there was nothing to keep; false stops
// the save and leaves the old file in place.
bool SaveFile::keepUnreadableAside() {
  FileDescriptor source(openWithoutWaiting(path_));
  if (source.get() < 0) {
    if (errno == ENOENT) return true;  // gone already: nothing left to keep
    logFailure(path_, std::string("cannot keep the unreadable file: ") + std::strerror(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(source.get(), &info) != 0) {
    logFailure(path_, std::string("cannot keep the unreadable file: ") + std::strerror(errno));
    return false;
  }
  // A directory stays, and the save's rename fails on it; a pipe or a device
  // holds nothing to keep, and the save replaces the name.
  if (!S_ISREG(info.st_mode)) return true;

  const std::string stamp = utcStamp();
  auto nameFor = [&](int attempt) {
    std::filesystem::path name = path_;
    name += ".unreadable-" + stamp;
    if (attempt > 1) {
      name += "-";
      name += std::to_string(attempt);
    }
    return name;
  };
  std::filesystem::path placed;
  std::string error;
  bool kept;
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) {
    // Too large to copy within a save's size: moved aside whole.
    kept = renameToNewName(path_, nameFor, placed, error);
  } else {
    kept = placeNewFileAtomically(
        nameFor,
        [&](int fd, std::string& e) { return copyInto(source.get(), fd, kMaxFileSize, e); }, placed,
        error);
  }
  if (!kept) {
    logFailure(path_, "cannot keep the unreadable file: " + error);
    return false;
  }
  logLine(path_, "was unreadable; kept as " + placed.filename().string());
  std::lock_guard lock(mutex_);
  keptAside_ = placed;
  return true;
}

bool SaveFile::encode(const amf3::Object& record, std::string& into) {
  std::string encodeError;
  if (!amf3::encodeInto(record, into, encodeError)) {
    logFailure(path_, "cannot encode the record: " + encodeError);
    return false;
  }
  // read() refuses anything larger, so such a record could be saved but never loaded again.
  if (into.size() > kMaxFileSize) {
    logFailure(path_, "record too large");
    return false;
  }
  return true;
}

bool SaveFile::writeBytes(const std::string& bytes) {
  // The error is dropped here because a directory that could not be made shows up when the
  // temporary file is created in it, and that failure is logged.
  std::error_code ignored;
  std::filesystem::create_directories(directory_, ignored);
  // An unreadable file is never replaced before it is kept.
  bool keep;
  {
    std::lock_guard lock(mutex_);
    keep = unreadablePending_;
  }
  if (keep) {
    // On failure the flag stays set, so the next write tries again to keep the file before
    // replacing it.
    if (!keepUnreadableAside()) return false;
    std::lock_guard lock(mutex_);
    unreadablePending_ = false;
  }
  std::string error;
  bool ok = replaceFileAtomically(
      path_, [&](int fd, std::string& e) { return writeAll(fd, bytes.data(), bytes.size(), e); },
      error);
  if (!ok) logFailure(path_, error);
  return ok;
}

// Encoding comes first, so a record that cannot be encoded leaves a waiting older one untouched
// and still due to be written.
bool SaveFile::write(const amf3::Object& record) {
  if (!encode(record, buffer_)) return false;
  {
    std::unique_lock lock(mutex_);
    pending_.clear();  // older than this record: never to be written now
    // The wait releases the mutex, letting a background write finish. busy_ is then claimed under
    // the same lock, so the other thread cannot slip in between.
    changed_.wait(lock, [&] { return !busy_; });
    busy_ = true;
  }
  bool ok = writeBytes(buffer_);
  {
    std::lock_guard lock(mutex_);
    busy_ = false;
  }
  changed_.notify_all();
  return ok;
}

// With record A being written and B waiting, a call with C takes B's place: A and then C reach the
// disk, B never does.
bool SaveFile::writeSoon(const amf3::Object& record) {
  if (!encode(record, buffer_)) return false;
  {
    std::lock_guard lock(mutex_);
    // The buffers trade places, so neither side allocates again.
    pending_.swap(buffer_);
    if (!writer_.joinable()) writer_ = std::thread([this] { writeInBackground(); });
  }
  changed_.notify_all();
  return true;
}

void SaveFile::flush() {
  std::unique_lock lock(mutex_);
  // Both parts are needed: bytes already taken by the thread leave pending_ empty while busy_ is
  // still true.
  changed_.wait(lock, [&] { return pending_.empty() && !busy_; });
}

void SaveFile::writeInBackground() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Waiting bytes win over stopping_, so the thread does not end while a record is still due. It
    // also holds back while write() has busy_ set.
    changed_.wait(lock,
                  [&] { return (stopping_ && pending_.empty()) || (!pending_.empty() && !busy_); });
    if (pending_.empty()) return;  // stopping, with nothing left to write
    writing_.swap(pending_);
    // After the swap pending_ holds the bytes of the previous write. An empty pending_ is the sign
    // that nothing waits, so they must be cleared before the lock is released.
    pending_.clear();
    busy_ = true;
    lock.unlock();
    // writing_ is touched by this thread alone, so it is read without the lock while writeSoon
    // refills pending_. The result is not needed, as writeBytes logs its own failures.
    writeBytes(writing_);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace host
