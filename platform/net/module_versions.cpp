/*
 * Keeps a small text file with the highest version recorded for each level. Reading and recording
 * share one path: the file is opened relative to a directory descriptor, bounded in size, read
 * whole and parsed into a map. record() then raises one entry and writes the whole map to a
 * temporary file, which is renamed over the old one. An absent file counts as an empty record,
 * while an unreadable one stops both operations.
 */
#include "platform/net/module_versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <span>
#include <string_view>
#include <vector>

#include "platform/net/private_directory.h"

namespace platform {
namespace {

// A record of every level there could be is far below this.
constexpr std::size_t kRecordLimit = 64 * 1024;

using Versions = std::map<std::uint32_t, std::uint64_t>;

// std::from_chars stops quietly at the first character that does not fit, so the end position is
// compared as well: "12x" is refused, not read as 12. A number too large for the type is refused
// through ec.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

Versions parse(std::string_view text) {
  Versions versions;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes the rest of the text; otherwise the newline goes too, so
    // each pass shortens the text and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t space = line.find(' ');
    std::uint32_t level = 0;
    std::uint64_t version = 0;
    if (space == std::string_view::npos || !parseNumber(line.substr(0, space), level) ||
        !parseNumber(line.substr(space + 1), version))
      continue;
    // A new level starts at 0, and repeated lines keep the highest version whatever their order:
    // "3 5" followed by "3 4" gives 5 for level 3.
    std::uint64_t& newest = versions[level];
    if (version > newest) newest = version;
  }
  return versions;
}

std::string format(const Versions& versions) {
  std::string text;
  for (const auto& [level, version] : versions)
    text += std::to_string(level) + " " + std::to_string(version) + "\n";
  return text;
}

// The record's text from the open directory; nullopt with the reason when unreadable.
std::optional<std::string> readRecord(int directory, std::string& error) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the file type is checked
  // only afterwards, on the descriptor.
  const int fd = ::openat(directory, ModuleVersionRecord::kFileName,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::string();
    error = errnoText("cannot open the record of module versions");
    return std::nullopt;
  }
  FdGuard file(fd);
  struct stat info {};
  // The size is bounded before it is used to allocate the buffer.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > kRecordLimit) {
    error = "the record of module versions is not a small regular file";
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errnoText("cannot read the record of module versions");
      return std::nullopt;
    }
    // The file ended before the size fstat() gave; the text is then cut to what was read.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}

}  // namespace

ModuleVersionRecord::ModuleVersionRecord(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

std::optional<Versions> ModuleVersionRecord::read(std::string& error) const {
  // Unlike record(), reading neither creates the directory nor changes its mode.
  const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // No directory yet: nothing was ever downloaded.
    if (errno == ENOENT) return Versions{};
    error = errnoText("cannot open module directory");
    return std::nullopt;
  }
  FdGuard directory(fd);
  std::optional<std::string> text = readRecord(directory.get(), error);
  if (!text) return std::nullopt;
  return parse(*text);
}

bool ModuleVersionRecord::record(std::uint32_t level, std::uint64_t version,
                                 std::string& error) const {
  FdGuard directory(openPrivateDirectory(directory_, error));
  if (directory.get() < 0) return false;
  std::optional<std::string> text = readRecord(directory.get(), error);
  // Going on without the old text would replace the file with this one level and lose the others.
  if (!text) return false;
  Versions versions = parse(*text);
  // An equal or newer version is success without a write: with 7 recorded, recording 6 returns
  // true and leaves 7.
  if (auto it = versions.find(level); it != versions.end() && it->second >= version) return true;
  versions[level] = version;

  std::string temporary;
  FdGuard file(createFreshFile(directory.get(), std::string(kFileName) + ".", ".tmp", temporary));
  if (file.get() < 0) {
    error = errnoText("cannot create the record of module versions");
    return false;
  }
  const std::string updated = format(versions);
  // The data is synced before the rename, so that after a crash the final name does not stand for
  // contents that never reached the disk. The rename stays within one directory and replaces the
  // old file in one step, so a reader sees either the old record or the new one.
  const bool written =
      writeAll(file.get(),
               std::span(reinterpret_cast<const std::uint8_t*>(updated.data()), updated.size())) &&
      ::fsync(file.get()) == 0;
  if (!written || ::renameat(directory.get(), temporary.c_str(), directory.get(), kFileName) != 0) {
    error = errnoText("cannot write the record of module versions");
    ::unlinkat(directory.get(), temporary.c_str(), 0);
    return false;
  }
  ::fsync(directory.get());
  return true;
}

}  // namespace platform
