#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "amf3/value.h"

namespace amf3 {

struct DecodeLimits {
  // Records and lists nested deeper than this (counted along references too,
  // so that freeing the result never recurses further) are refused.
  std::size_t maxNesting = kMaxNesting;
  // Rough bound on the memory the decoded value may take; string references
  // copy text, so a small input could otherwise grow without bound.
  std::size_t maxMemory = std::size_t{256} << 20;
};

struct DecodeResult {
  Value value;        // undefined when decoding failed
  std::string error;  // empty on success
  std::size_t errorOffset = 0;
  bool ok() const { return error.empty(); }
};

// Decodes exactly one AMF 3 value that fills the whole input. Never throws:
// malformed, hostile or unsupported input yields an error. Whatever it
// returns (with the default limits), the encoder writes back.
DecodeResult decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits = {});
DecodeResult decode(std::string_view bytes, const DecodeLimits& limits = {});

}  // namespace amf3
