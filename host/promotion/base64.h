#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::promotion {

// Standard Base64 alphabet with '=' padding, no line breaks (libsodium's codec).
std::string encodeBase64(std::string_view bytes);

// Strict: the length is a multiple of four, padding only at the end, no whitespace, no
// character outside the alphabet and no stray bits in the last group. Anything else is
// refused, so a damaged cache text is never shown as a half-right picture.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace host::promotion
