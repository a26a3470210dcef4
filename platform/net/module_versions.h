#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The newest version of each downloaded level that has passed its check, so that an older
// signed build served later is refused. It is kept across runs in the file "versions" of
// the private module directory, one "<level> <version>" line a level: it belongs to the
// downloads, not to the player's progress, so putting a save file aside or starting the
// game afresh does not forget it, and it has the directory's protection (ours alone, no
// links followed). The file is replaced whole through a fresh temporary file.
class ModuleVersionRecord {
 public:
  explicit ModuleVersionRecord(std::filesystem::path directory);

  // Every level's newest version; empty when nothing was recorded. nullopt, with the
  // reason in error, when the file is there but cannot be read (not a regular file, too
  // large, a read error): the caller then refuses rather than forgets. Lines that are not
  // two numbers are skipped.
  std::optional<std::map<std::uint32_t, std::uint64_t>> read(std::string& error) const;

  // Raises the level's version to this one (never lowers it). False with the reason in
  // error when the file could not be replaced; the earlier file then stays as it was.
  bool record(std::uint32_t level, std::uint64_t version, std::string& error) const;

  std::filesystem::path file() const { return directory_ / kFileName; }

  static constexpr const char* kFileName = "versions";

 private:
  std::filesystem::path directory_;
};

}  // namespace platform
