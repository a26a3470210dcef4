#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "amf3/value.h"

namespace host {

enum class ReadStatus { Ok, Missing, Unreadable };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  amf3::ObjectPtr record;  // set when Ok
};

// The save file: one AMF 3 object, rewritten whole at every save. A write goes
// to a temporary file beside it, is flushed to the disk and renamed over the
// old file, so a crash or power loss leaves the old record or the new one.
class SaveFile {
 public:
  // Bigger files are refused on reading (a record with both pictures cached
  // is about 1.7 MB), and so records that would make one are not written.
  static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

  explicit SaveFile(std::filesystem::path directory, std::string fileName = "Quarrowin.conf");

  // Reads and decodes the file. Unreadable content is remembered: the next
  // write first copies it aside, once, as "<file>.unreadable".
  ReadResult read();

  // Writes the whole record; false on failure, which is also logged to stderr
  // in one line. A failed write leaves the old file as it was.
  bool write(const amf3::Object& record);

  const std::filesystem::path& path() const;
  std::filesystem::path asidePath() const;

 private:
  bool keepUnreadableAside();

  std::filesystem::path directory_;
  std::filesystem::path path_;
  bool unreadablePending_ = false;
  std::string buffer_;  // kept between saves: the record runs to megabytes
};

}  // namespace host
