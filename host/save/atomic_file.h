#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace host {

// Fills a temporary file beside target through fill(fd), flushes it, renames it
// over target and flushes the directory. On failure the temporary file is
// removed, target is untouched, and error says why.
bool replaceFileAtomically(const std::filesystem::path& target,
                           const std::function<bool(int fd, std::string& error)>& fill,
                           std::string& error);

// Writes all of the bytes to fd, resuming after interruptions and short writes.
bool writeAll(int fd, const char* data, std::size_t size, std::string& error);

}  // namespace host
