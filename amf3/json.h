#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "amf3/value.h"

namespace amf3 {

// Readable JSON for people: records as {"key": value} (a class name as
// "$class"), lists as [..]; a list with an associative part becomes a record
// with its dense part under "$dense". A record or list reached more than once
// is printed in full the first time with "$id": N, and as {"$ref": N} after,
// so shared values and cycles print finitely. Undefined prints as null, NaN
// and infinities as strings, invalid UTF-8 as U+FFFD.
std::string toJson(const Value& value, int indent = 2);

// The value at a slash-separated path such as "Game41/labelname": record
// members by key, list entries by associative key or dense index. Nothing when
// any step is missing.
std::optional<Value> lookup(const Value& root, std::string_view path);

}  // namespace amf3
