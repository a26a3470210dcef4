#pragma once

// Builds a value graph from arbitrary bytes, for fuzzing the encoder: records
// with class names, sealed names in and out of the members' order (repeated,
// missing), dynamic members, lists with associative parts, shared containers
// and cycles, repeated and long texts, integers at the 29-bit edges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "amf3/graph.h"
#include "amf3/value.h"

namespace amf3::fuzzing {

class GraphBuilder {
 public:
  GraphBuilder(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  // Every container made, reachable or not (a replaced member may hold a
  // cycle), is emptied so that all is freed.
  ~GraphBuilder() {
    for (const auto& v : made_) dismantle(v);
  }
  GraphBuilder(const GraphBuilder&) = delete;
  GraphBuilder& operator=(const GraphBuilder&) = delete;

  Value build() { return value(0); }

 private:
  std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  bool done() const { return p_ >= end_; }

  std::string text() {
    static const char* const kWords[] = {"",      "a",     "saved", "labelname", "inven1",
                                         "zoom3", "Game1", "x",     "y",         "P"};
    std::uint8_t b = byte();
    if (b < 200) return kWords[b % 10];
    if (b < 240)
      return std::string(static_cast<std::size_t>(byte()), static_cast<char>('a' + b % 26));
    // Long enough that only its ends are hashed; differs in the middle.
    std::string s(300, 'L');
    s[150] = static_cast<char>(byte());
    return s;
  }

  // A key: now and then empty, which the encoder must refuse.
  std::string key() {
    std::string k = text();
    if (k.empty() && byte() % 8 != 0) k.push_back('k');
    return k;
  }

  Value scalar() {
    switch (byte() % 9) {
      case 0:
        return Value{};
      case 1:
        return Value{Null{}};
      case 2:
        return Value{byte() % 2 == 0};
      case 3:
        return Value{static_cast<std::int64_t>(static_cast<std::int8_t>(byte()))};
      case 4: {
        static const std::int64_t kEdges[] = {(1 << 28) - 1, 1 << 28, -(1 << 28), -(1 << 28) - 1,
                                              std::int64_t{1} << 40};
        return Value{kEdges[byte() % 5]};
      }
      case 5:
        return Value{static_cast<double>(byte()) / 7.0};
      default:
        return Value{text()};
    }
  }

  Value value(int depth) {
    std::uint8_t kind = byte();
    if (done() || depth > 300 || kind < 110) return scalar();
    if (kind < 140 && !made_.empty()) return made_[byte() % made_.size()];  // shared or a cycle
    if (kind < 190) {
      auto array = makeArray();
      made_.push_back(Value{array});
      int dense = byte() % 6;
      int keyed = byte() % 3 == 0 ? byte() % 3 : 0;
      for (int i = 0; i < keyed; ++i) array->associative.emplace_back(key(), value(depth + 1));
      for (int i = 0; i < dense; ++i) array->dense.push_back(value(depth + 1));
      return Value{array};
    }
    auto object = makeObject();
    made_.push_back(Value{object});
    std::uint8_t shape = byte();
    if (shape & 1) object->className = text();
    if (shape & 2) object->dynamic = false;
    int sealed = (shape & 4) ? byte() % 4 : 0;
    for (int i = 0; i < sealed; ++i) object->sealedNames.push_back(text());
    int members = byte() % 6;
    for (int i = 0; i < members; ++i) {
      // Sometimes a sealed name, so the members hold sealed values in any order.
      std::string name = (sealed > 0 && byte() % 2) ? object->sealedNames[byte() % sealed] : key();
      object->set(name, value(depth + 1));
    }
    return Value{object};
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::vector<Value> made_;
};

}  // namespace amf3::fuzzing
