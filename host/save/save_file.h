#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "amf3/value.h"

namespace host {

enum class ReadStatus { Ok, Missing, Unreadable };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  amf3::ObjectPtr record;  // set when Ok
};

// The save file: one AMF 3 object, rewritten whole at every save. A write goes
// to a temporary file of its own beside it, is flushed to the disk and renamed
// over the old file, so a crash or power loss leaves the old record or the new
// one.
class SaveFile {
 public:
  // Bigger files are refused on reading (a record with both pictures cached
  // is about 1.7 MB), and so records that would make one are not written.
  static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

  explicit SaveFile(std::filesystem::path directory, std::string fileName = "Quarrowin.conf");
  // Waits for a write still under way in the background.
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Reads and decodes the file; only a regular file is read, and a pipe or a
  // device there is refused at once. Unreadable content is remembered: the
  // next write first keeps it aside under a name of its own
  // ("<file>.unreadable-<UTC time>"), never replacing one kept before.
  ReadResult read();

  // Writes the whole record; false on failure, which is also logged to stderr
  // in one line. A failed write leaves the old file as it was. Waits for a
  // write under way in the background, and makes any not yet begun needless.
  bool write(const amf3::Object& record);

  // Encodes the record now and writes it on a thread of its own, so the
  // caller does not wait for the disk. Later writes land after it; a newer
  // record still waiting replaces it. False when the record cannot be encoded.
  bool writeSoon(const amf3::Object& record);
  // Returns once every write asked for is on the disk (or failed).
  void flush();

  // Removes temporary files that a killed process left. Only safe while no
  // other process writes here (the game holds the data directory's lock).
  void removeLeftTemporaries() const;

  const std::filesystem::path& path() const;
  // Where the last unreadable file was kept; empty when none was.
  std::filesystem::path keptAside() const;

 private:
  bool encode(const amf3::Object& record, std::string& into);
  // The aside copy when one is due, then the atomic replacement. Called by
  // one thread at a time (the one that set busy_).
  bool writeBytes(const std::string& bytes);
  bool keepUnreadableAside();
  void writeInBackground();

  std::filesystem::path directory_;
  std::filesystem::path path_;
  std::string buffer_;  // kept between saves: the record runs to megabytes

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool unreadablePending_ = false;
  std::filesystem::path keptAside_;
  std::string pending_;  // encoded, waiting for the writing thread
  std::string writing_;  // being written by it
  bool busy_ = false;    // a write is under way, on either thread
  bool stopping_ = false;
  std::thread writer_;  // started by the first writeSoon
};

}  // namespace host
