#include "host/promotion/base64.h"

#include <sodium.h>

#include <algorithm>

namespace host::promotion {

std::string encodeBase64(std::string_view bytes) {
  // The encoded length counts the closing NUL that libsodium writes.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();
  return text;
}

std::optional<std::string> decodeBase64(std::string_view text) {
  // libsodium 1.0.18 reads every byte above 0x7F as a digit (it compares signed chars).
  if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
    return std::nullopt;
  }
  // libsodium refuses any other character outside the alphabet (none is ignored), wrong or
  // missing padding, stray bits in the last group and anything after the padding.
  std::string bytes(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace host::promotion
