#pragma once

#include "amf3/value.h"

namespace amf3 {

// Empties every record and list reachable from the value, so that a graph
// holding reference cycles is freed once the last outside pointer goes.
void dismantle(const Value& value);

// True when the two values are the same graph: equal scalars (reals bit for
// bit), records with the same class name, sealed names, dynamic flag and
// members in the same order, lists with the same parts, and sharing and cycles
// in the same places.
bool sameGraph(const Value& a, const Value& b);

}  // namespace amf3
