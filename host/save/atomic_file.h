#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace host {

// Fills a new temporary file beside target through fill(fd), flushes it,
// renames it over target and flushes the directory. The temporary file has a
// name of its own ("<target>.tmp-" and random letters), is made with
// O_CREAT|O_EXCL|O_NOFOLLOW, so it is never a file another process writes nor
// the target of a link. On failure it is removed, target is untouched, and
// error says why.
bool replaceFileAtomically(const std::filesystem::path& target,
                           const std::function<bool(int fd, std::string& error)>& fill,
                           std::string& error);

// The same, but the filled file is given the first free name that
// nameFor(1), nameFor(2), ... gives: no existing file is ever replaced.
// The name taken is stored in placed.
bool placeNewFileAtomically(const std::function<std::filesystem::path(int attempt)>& nameFor,
                            const std::function<bool(int fd, std::string& error)>& fill,
                            std::filesystem::path& placed, std::string& error);

// Renames from to the first free name that nameFor(1), nameFor(2), ... gives,
// never replacing a file.
bool renameToNewName(const std::filesystem::path& from,
                     const std::function<std::filesystem::path(int attempt)>& nameFor,
                     std::filesystem::path& placed, std::string& error);

// Removes temporary files that replaceFileAtomically left beside target when
// its process died. Only safe while no other process writes target (the game
// holds the data directory's lock).
void removeLeftTemporaries(const std::filesystem::path& target);

// Writes all of the bytes to fd, resuming after interruptions and short writes.
bool writeAll(int fd, const char* data, std::size_t size, std::string& error);

}  // namespace host
