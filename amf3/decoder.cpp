#include "amf3/decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

#include "amf3/graph.h"
#include "amf3/markers.h"

namespace amf3 {
namespace {

const char* unsupportedName(std::uint8_t m) {
  switch (m) {
    case marker::kXmlDocument:
      return "xml document";
    case marker::kDate:
      return "date";
    case marker::kXml:
      return "xml";
    case marker::kByteArray:
      return "byte array";
    case marker::kVectorInt:
    case marker::kVectorUint:
    case marker::kVectorDouble:
    case marker::kVectorObject:
      return "vector";
    case marker::kDictionary:
      return "dictionary";
    default:
      return nullptr;
  }
}

class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> bytes, const DecodeLimits& limits)
      : begin_(bytes.data()),
        p_(bytes.data()),
        end_(bytes.data() + bytes.size()),
        limits_(limits) {}

  DecodeResult run() {
    DecodeResult result;
    Value value;
    std::size_t height = 0;
    bool ok = false;
    try {
      ok = readValue(value, 1, height);
      if (ok && p_ != end_) ok = fail("trailing bytes after the value");
    } catch (const std::bad_alloc&) {
      ok = fail("out of memory");
    }
    if (!ok) {
      // A partial graph may hold cycles; empty every container so all is freed.
      for (auto& entry : objects_) dismantle(entry.value);
      result.error = error_;
      result.errorOffset = errorOffset_;
      return result;
    }
    releaseUnreachable(value);
    result.value = std::move(value);
    return result;
  }

  // A repeated key keeps only its last value, so an earlier value can be left
  // outside the record; if it holds a reference cycle nothing would ever free
  // it. Every container the record does not reach is emptied, which breaks
  // such cycles without touching what the record holds.
  void releaseUnreachable(const Value& root) {
    std::unordered_set<const void*> reached;
    std::vector<const Value*> pending{&root};
    while (!pending.empty()) {
      const Value* v = pending.back();
      pending.pop_back();
      if (auto object = v->asObject()) {
        if (!reached.insert(object.get()).second) continue;
        for (const auto& member : object->members()) pending.push_back(&member.second);
      } else if (auto array = v->asArray()) {
        if (!reached.insert(array.get()).second) continue;
        for (const auto& element : array->dense) pending.push_back(&element);
        for (const auto& entry : array->associative) pending.push_back(&entry.second);
      }
    }
    for (auto& entry : objects_) {
      if (auto object = entry.value.asObject()) {
        if (!reached.count(object.get())) object->clear();
      } else if (auto array = entry.value.asArray()) {
        if (!reached.count(array.get())) {
          array->dense.clear();
          array->associative.clear();
        }
      }
    }
  }

 private:
  struct Entry {
    Value value;
    std::optional<std::size_t> height;  // unset while the container is being read
  };
  struct Traits {
    std::string_view className;
    std::vector<std::string_view> sealed;
    bool dynamic = false;
  };

  bool fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
      errorOffset_ = static_cast<std::size_t>(p_ - begin_);
    }
    return false;
  }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

  bool charge(std::size_t bytes) {
    memory_ += bytes;
    if (memory_ > limits_.maxMemory) return fail("decoded value too large");
    return true;
  }

  bool readByte(std::uint8_t& b) {
    if (p_ == end_) return fail("unexpected end of data");
    b = *p_++;
    return true;
  }

  bool readU29(std::uint32_t& out) {
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
      std::uint8_t b;
      if (!readByte(b)) return false;
      if (!(b & 0x80)) {
        out = (v << 7) | b;
        return true;
      }
      v = (v << 7) | (b & 0x7F);
    }
    std::uint8_t b;
    if (!readByte(b)) return false;
    out = (v << 8) | b;
    return true;
  }

  bool readDouble(double& out) {
    if (remaining() < 8) return fail("unexpected end of data");
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | p_[i];
    p_ += 8;
    out = std::bit_cast<double>(bits);
    return true;
  }

  // A string body: inline text (added to the table unless empty) or a reference.
  bool readStringView(std::string_view& out) {
    std::uint32_t header;
    if (!readU29(header)) return false;
    std::uint32_t n = header >> 1;
    if (!(header & 1)) {
      if (n >= strings_.size()) return fail("string reference out of range");
      out = strings_[n];
      return true;
    }
    if (n > remaining()) return fail("string length beyond the end of data");
    out = std::string_view(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    if (n > 0) {
      if (!charge(sizeof(std::string_view))) return false;
      strings_.push_back(out);
    }
    return true;
  }

  bool readString(std::string& out) {
    std::string_view view;
    if (!readStringView(view) || !charge(view.size())) return false;
    out.assign(view);
    return true;
  }

  bool readValue(Value& out, std::size_t depth, std::size_t& height) {
    height = 0;
    std::uint8_t m;
    if (!readByte(m)) return false;
    switch (m) {
      case marker::kUndefined:
        out = Value{};
        return true;
      case marker::kNull:
        out = Value{Null{}};
        return true;
      case marker::kFalse:
        out = Value{false};
        return true;
      case marker::kTrue:
        out = Value{true};
        return true;
      case marker::kInteger: {
        std::uint32_t u;
        if (!readU29(u)) return false;
        std::int64_t i = (u & 0x10000000u) ? static_cast<std::int64_t>(u) - (1 << 29) : u;
        out = Value{i};
        return true;
      }
      case marker::kDouble: {
        double d;
        if (!readDouble(d)) return false;
        out = Value{d};
        return true;
      }
      case marker::kString: {
        std::string s;
        if (!readString(s)) return false;
        out = Value{std::move(s)};
        return true;
      }
      case marker::kArray:
        return readArray(out, depth, height);
      case marker::kObject:
        return readObject(out, depth, height);
      default:
        --p_;
        if (const char* name = unsupportedName(m))
          return fail(std::string("unsupported value: ") + name);
        return fail("unknown marker " + std::to_string(m));
    }
  }

  // A reference into the object table; a container still being read is an
  // ancestor (a cycle) and adds nothing to the height.
  bool readReference(std::uint32_t index, Value& out, std::size_t& height) {
    if (index >= objects_.size()) return fail("object reference out of range");
    out = objects_[index].value;
    height = objects_[index].height.value_or(0);
    return true;
  }

  bool enter(std::size_t depth) {
    if (depth > limits_.maxNesting) return fail("nested too deeply");
    return true;
  }

  bool finish(std::size_t index, std::size_t childHeight, std::size_t& height) {
    height = childHeight + 1;
    if (height > limits_.maxNesting) return fail("nested too deeply");
    objects_[index].height = height;
    return true;
  }

  std::size_t registerContainer(Value value) {
    objects_.push_back(Entry{std::move(value), std::nullopt});
    return objects_.size() - 1;
  }

  // Name-value pairs up to the empty name that ends them: an array's
  // associative part and an object's dynamic members.
  bool readKeyedValues(std::vector<std::pair<std::string, Value>>& into, std::size_t depth,
                       std::size_t& childMax) {
    for (;;) {
      std::string key;
      if (!readString(key)) return false;
      if (key.empty()) return true;
      Value v;
      std::size_t h;
      if (!charge(sizeof(std::pair<std::string, Value>)) || !readValue(v, depth + 1, h))
        return false;
      childMax = std::max(childMax, h);
      into.emplace_back(std::move(key), std::move(v));
    }
  }

  bool readArray(Value& out, std::size_t depth, std::size_t& height) {
    std::uint32_t header;
    if (!readU29(header)) return false;
    if (!(header & 1)) return readReference(header >> 1, out, height);
    if (!enter(depth) || !charge(sizeof(Array) + sizeof(Entry) + 32)) return false;
    std::uint32_t count = header >> 1;
    ArrayPtr array = std::make_shared<Array>();
    std::size_t index = registerContainer(Value{array});
    std::size_t childMax = 0;
    if (!readKeyedValues(array->associative, depth, childMax)) return false;
    // Every element takes at least one byte: a count beyond the data is a lie.
    if (count > remaining()) return fail("array length beyond the end of data");
    if (!charge(std::size_t{count} * sizeof(Value))) return false;
    array->dense.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      Value v;
      std::size_t h;
      if (!readValue(v, depth + 1, h)) return false;
      childMax = std::max(childMax, h);
      array->dense.push_back(std::move(v));
    }
    out = Value{array};
    return finish(index, childMax, height);
  }

  bool readTraits(std::uint32_t header, Traits& traits) {
    if (!(header & 2)) {
      std::uint32_t n = header >> 2;
      if (n >= traits_.size()) return fail("traits reference out of range");
      traits = traits_[n];
      return true;
    }
    if (header & 4) return fail("externalizable objects are not supported");
    traits.dynamic = (header & 8) != 0;
    std::uint32_t count = header >> 4;
    if (count > remaining()) return fail("sealed member count beyond the end of data");
    if (!readStringView(traits.className)) return false;
    if (!charge(std::size_t{count} * sizeof(std::string_view))) return false;
    traits.sealed.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string_view name;
      if (!readStringView(name)) return false;
      traits.sealed.push_back(name);
    }
    if (!charge(sizeof(Traits))) return false;
    traits_.push_back(traits);
    return true;
  }

  bool readObject(Value& out, std::size_t depth, std::size_t& height) {
    std::uint32_t header;
    if (!readU29(header)) return false;
    if (!(header & 1)) return readReference(header >> 1, out, height);
    if (!enter(depth)) return false;
    Traits traits;
    if (!readTraits(header, traits)) return false;

    std::size_t namesSize = traits.className.size();
    for (auto name : traits.sealed) namesSize += name.size();
    if (!charge(sizeof(Object) + sizeof(Entry) + 32 + namesSize +
                traits.sealed.size() * sizeof(std::string)))
      return false;
    ObjectPtr object = std::make_shared<Object>();
    object->className.assign(traits.className);
    object->sealedNames.assign(traits.sealed.begin(), traits.sealed.end());
    object->dynamic = traits.dynamic;
    std::size_t index = registerContainer(Value{object});

    std::vector<std::pair<std::string, Value>> members;
    members.reserve(traits.sealed.size());
    std::size_t childMax = 0;
    for (auto name : traits.sealed) {
      Value v;
      std::size_t h;
      if (!charge(sizeof(std::pair<std::string, Value>) + name.size()) ||
          !readValue(v, depth + 1, h))
        return false;
      childMax = std::max(childMax, h);
      members.emplace_back(std::string(name), std::move(v));
    }
    if (traits.dynamic) {
      if (!readKeyedValues(members, depth, childMax)) return false;
    }
    object->setMembers(std::move(members));
    out = Value{object};
    return finish(index, childMax, height);
  }

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  DecodeLimits limits_;
  std::vector<std::string_view> strings_;
  std::vector<Entry> objects_;
  std::vector<Traits> traits_;
  std::size_t memory_ = 0;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

}  // namespace

DecodeResult decode(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
  try {
    return Decoder(bytes, limits).run();
  } catch (const std::bad_alloc&) {
    DecodeResult result;
    result.error = "out of memory";
    return result;
  } catch (...) {
    DecodeResult result;
    result.error = "internal error";
    return result;
  }
}

DecodeResult decode(std::string_view bytes, const DecodeLimits& limits) {
  return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                limits);
}

}  // namespace amf3
