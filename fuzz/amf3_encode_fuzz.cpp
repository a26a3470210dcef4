// Any value graph the encoder accepts, the decoder reads back, and the reading
// encodes to the very same bytes: nothing is saved that cannot be read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "amf3/graph.h"
#include "fuzz/amf3_graph_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  amf3::fuzzing::GraphBuilder builder(data, size);
  amf3::Value value = builder.build();
  amf3::EncodeResult encoded = amf3::encodeChecked(value);
  if (encoded.ok()) {
    amf3::DecodeResult back = amf3::decode(encoded.bytes);
    if (!back.ok() || amf3::encode(back.value) != encoded.bytes) __builtin_trap();
    amf3::dismantle(back.value);
  }
  return 0;
}
