#pragma once

#include <string>

#include "amf3/value.h"

namespace amf3 {

struct EncodeResult {
  std::string bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Encodes one value as AMF 3. A record or list met a second time is written as
// a reference, so shared values and cycles survive. Fails on what AMF 3 cannot
// carry: nesting beyond kMaxNesting, texts or lists longer than 2^28 - 1, and
// an empty key among dynamic members or an associative part.
EncodeResult encodeChecked(const Value& value);
EncodeResult encodeChecked(const Object& object);

// Encodes into out, reusing its memory (a saver that writes megabytes again and
// again keeps one buffer). False on failure, with the reason in error.
bool encodeInto(const Object& object, std::string& out, std::string& error);

// The same, empty on failure (no encoding is ever empty).
std::string encode(const Value& value);
std::string encode(const Object& object);

}  // namespace amf3
