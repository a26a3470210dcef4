#pragma once

#include <filesystem>

#include "amf3/value.h"
#include "host/save/save_file.h"

namespace host {

// Where the host's save record is read from and written to. The application
// uses the save file; tests can wrap it to watch the writes.
class SaveStorage {
 public:
  virtual ~SaveStorage() = default;
  virtual ReadResult read() = 0;
  virtual bool write(const amf3::Object& record) = 0;
  // A write the caller need not wait for (saves during play); by default the
  // same as write().
  virtual bool writeSoon(const amf3::Object& record) { return write(record); }
  // Returns once every write asked for has reached the storage.
  virtual void flush() {}
};

class FileSaveStorage : public SaveStorage {
 public:
  explicit FileSaveStorage(const std::filesystem::path& directory) : file_(directory) {}
  ReadResult read() override { return file_.read(); }
  bool write(const amf3::Object& record) override { return file_.write(record); }
  bool writeSoon(const amf3::Object& record) override { return file_.writeSoon(record); }
  void flush() override { file_.flush(); }
  const SaveFile& file() const { return file_; }

 private:
  SaveFile file_;
};

}  // namespace host
