// The encoder against an earlier one (its sources renamed to amf3_reference
// by run.sh): on any value graph both accept or refuse alike, with the same
// reason, and write the very same bytes.
#include <cstddef>
#include <cstdint>

#include "amf3/encoder.h"
#include "amf3_reference/encoder.h"
#include "fuzz/amf3_graph_builder.h"
#include "reference_graph_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  amf3::fuzzing::GraphBuilder builder(data, size);
  amf3_reference::fuzzing::GraphBuilder referenceBuilder(data, size);
  amf3::EncodeResult now = amf3::encodeChecked(builder.build());
  amf3_reference::EncodeResult before = amf3_reference::encodeChecked(referenceBuilder.build());
  if (now.ok() != before.ok() || now.error != before.error || now.bytes != before.bytes)
    __builtin_trap();
  return 0;
}
