// Any input: decoding never crashes; whatever decodes prints, re-encodes, and
// decodes again to the same graph (so a save that was read is never one that
// cannot be written).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "amf3/graph.h"
#include "amf3/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  amf3::DecodeResult first = amf3::decode(std::span<const std::uint8_t>(data, size));
  if (!first.ok()) return 0;
  std::string json = amf3::toJson(first.value);
  (void)amf3::lookup(first.value, "Game41/inven1/3");

  amf3::EncodeResult encoded = amf3::encodeChecked(first.value);
  if (!encoded.ok()) __builtin_trap();
  amf3::DecodeResult second = amf3::decode(encoded.bytes);
  if (!second.ok() || !amf3::sameGraph(first.value, second.value) ||
      amf3::toJson(second.value) != json)
    __builtin_trap();
  // What the encoder wrote, it writes again byte for byte.
  if (amf3::encode(second.value) != encoded.bytes) __builtin_trap();

  // Decoded graphs may hold cycles.
  amf3::dismantle(first.value);
  amf3::dismantle(second.value);
  return 0;
}
