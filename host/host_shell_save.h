#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/save_storage.h"
#include "level_runtime/level_contract.h"

namespace host {

class HostShell;

// The host's save file: its defaults, the ShellSaveRecord (the host's
// sharedobj3) read into the host's fields at start-up, the record written
// whole, and the running level's progress written within a second of a
// change. The host's storeData1 and retriveDatas1 are these operations.
class HostShellSave {
 public:
  HostShellSave(HostShell& host, std::shared_ptr<SaveStorage> storage)
      : host_(host), storage_(std::move(storage)) {}

  // Every saved field of the host to its default.
  void setDefaults();
  // Reads the file at start-up: a valid record is applied; one without a
  // balance is written back with it and applied at the next start.
  void read();
  // Applies the record to the host's fields (retriveDatas1).
  void apply();
  // The record of the loaded level into its slot (when given), the balance,
  // then the whole file (storeData1).
  void store(contract::Record record);
  // Returns once every save asked for is on the disk.
  void flush();
  // While a level runs, its progress reaches the save file within a second of
  // a change (started when a level is loaded; ends with the level).
  void watchLevelProgress();

 private:
  void checkLevelProgress();
  void noteSlotWritten();
  bool encodeSlotProgress(std::string& into) const;

  HostShell& host_;
  std::shared_ptr<SaveStorage> storage_;
  // The running level's slot as last written (without its play clock), and
  // the watch that compares it once a second.
  std::string writtenProgress_;
  std::string progressScratch_;
  std::uint64_t progressWatch_ = 0;
};

}  // namespace host
