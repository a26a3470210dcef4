#pragma once

#include "amf3/value.h"

namespace amf3 {

// Empties every record and list reachable from the value, so that a graph
// holding reference cycles is freed once the last outside pointer goes.
void dismantle(const Value& value);

}  // namespace amf3
