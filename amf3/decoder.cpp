#include "amf3/decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "amf3/container_arena.h"
#include "amf3/encoder.h"
#include "amf3/graph.h"
#include "amf3/markers.h"
#include "amf3/text_index.h"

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
        limits_(limits),
        arena_(detail::ContainerArena::make()) {}
  ~Decoder() { arena_->release(); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  DecodeResult run() {
    DecodeResult result;
    Value value;
    std::size_t height = 0;
    bool ok = false;
    try {
      ok = readValue(value, 1, height);
      if (ok && p_ != end_) ok = fail("trailing bytes after the value");
      if (ok && merged_) ok = checkWritable(value);
    } catch (const std::bad_alloc&) {
      ok = fail("out of memory");
    }
    if (!ok) {
      // A partial graph may hold cycles; empty every container so all is freed.
      for (auto& container : containers_) dismantle(container);
      result.error = error_;
      result.errorOffset = errorOffset_;
      return result;
    }
    if (merged_) releaseUnreachable(value);
    result.value = std::move(value);
    return result;
  }

 private:
  // A repeated key keeps its first place and its last value, so the record
  // holds its values in another order than the input. Nesting is counted
  // along references, which depends on that order: what the input's order
  // allowed, the record's may not (a reference met first enters a cycle from
  // the other side, one level deeper). Whatever is read must be writable
  // again, so the encoder judges the record.
  bool checkWritable(const Value& value) {
    EncodeResult again = encodeChecked(value);
    if (again.ok()) return true;
    return fail("a repeated key leaves a record that cannot be written back: " + again.error);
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
    for (auto& container : containers_) {
      if (auto object = container.asObject()) {
        if (!reached.count(object.get())) object->clear();
      } else if (auto array = container.asArray()) {
        if (!reached.count(array.get())) {
          array->dense.clear();
          array->associative.clear();
        }
      }
    }
  }

  struct Traits {
    std::string_view className;
    std::vector<std::string_view> sealed;
    std::vector<std::uint32_t> sealedTexts;  // each name's text number (below)
    bool dynamic = false;
    std::uint32_t lastDynamicCount = 0;  // to size the next record of this kind
  };
  static constexpr std::uint32_t kNoText = ~std::uint32_t{0};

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

  [[gnu::always_inline]] bool readU29(std::uint32_t& out) {
    // The usual one- and two-byte cases without a call.
    if (end_ - p_ >= 2) [[likely]] {
      if (!(p_[0] & 0x80)) {
        out = *p_++;
        return true;
      }
      if (!(p_[1] & 0x80)) {
        out = (static_cast<std::uint32_t>(p_[0] & 0x7F) << 7) | p_[1];
        p_ += 2;
        return true;
      }
    }
    return readLongU29(out);
  }
  [[gnu::noinline]] bool readLongU29(std::uint32_t& out) {
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
      std::uint8_t b = 0;
      if (!readByte(b)) return false;
      if (!(b & 0x80)) {
        out = (v << 7) | b;
        return true;
      }
      v = (v << 7) | (b & 0x7F);
    }
    std::uint8_t b = 0;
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

  // A string body: inline text (added to the table unless empty) or a
  // reference. `text` numbers equal texts alike, however often the input
  // writes them inline (kNoText for the empty text): keys are compared by it.
  [[gnu::always_inline]] bool readStringView(std::string_view& out, std::uint32_t& text) {
    std::uint32_t header = 0;
    if (!readU29(header)) return false;
    std::uint32_t n = header >> 1;
    if (!(header & 1)) {
      if (n >= strings_.size()) return fail("string reference out of range");
      out = strings_[n];
      text = texts_[n];
      return true;
    }
    return readInlineString(n, out, text);
  }
  [[gnu::noinline]] bool readInlineString(std::uint32_t n, std::string_view& out,
                                          std::uint32_t& text) {
    if (n > remaining()) return fail("string length beyond the end of data");
    out = std::string_view(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    text = kNoText;
    if (n > 0) {
      // The table entry, its text number and its place in the text index.
      if (!charge(sizeof(std::string_view) + sizeof(std::uint32_t) + 64)) return false;
      text = textIndex_.findOrInsert(out, static_cast<std::uint32_t>(textIndex_.size()));
      strings_.push_back(out);
      texts_.push_back(text);
    }
    return true;
  }

  // Reads one value and builds it where it belongs through place(args...),
  // which constructs a Value from args (none: undefined) in its final slot,
  // so that nothing is built twice. A container's height raises childMax.
  template <typename Place>
  [[gnu::always_inline]] bool readInto(Place&& place, std::size_t depth, std::size_t& childMax) {
    std::uint8_t m = 0;
    if (!readByte(m)) return false;
    switch (m) {
      case marker::kUndefined:
        place();
        return true;
      case marker::kNull:
        place(Null{});
        return true;
      case marker::kFalse:
        place(false);
        return true;
      case marker::kTrue:
        place(true);
        return true;
      case marker::kInteger: {
        std::uint32_t u = 0;
        if (!readU29(u)) return false;
        place((u & 0x10000000u) ? static_cast<std::int64_t>(u) - (1 << 29)
                                : static_cast<std::int64_t>(u));
        return true;
      }
      case marker::kDouble: {
        double d = 0;
        if (!readDouble(d)) return false;
        place(d);
        return true;
      }
      case marker::kString: {
        std::string_view view;
        std::uint32_t text;
        if (!readStringView(view, text) || !charge(view.size())) return false;
        place(std::string(view));
        return true;
      }
      case marker::kArray:
      case marker::kObject: {
        std::uint32_t header = 0;
        if (!readU29(header)) return false;
        if (!(header & 1)) return readReference(header >> 1, place, childMax);
        if (m == marker::kArray) {
          ArrayPtr array;
          if (!readArray(header, depth, childMax, array)) return false;
          place(std::move(array));
        } else {
          ObjectPtr object;
          if (!readObject(header, depth, childMax, object)) return false;
          place(std::move(object));
        }
        return true;
      }
      default:
        --p_;
        if (const char* name = unsupportedName(m))
          return fail(std::string("unsupported value: ") + name);
        return fail("unknown marker " + std::to_string(m));
    }
  }

  bool readValue(Value& out, std::size_t depth, std::size_t& height) {
    height = 0;
    return readInto([&](auto&&... args) { out = Value(std::forward<decltype(args)>(args)...); },
                    depth, height);
  }

  // A reference into the object table; a container still being read is an
  // ancestor (a cycle) and adds nothing to the height.
  template <typename Place>
  bool readReference(std::uint32_t index, Place&& place, std::size_t& childMax) {
    if (index >= containers_.size()) return fail("object reference out of range");
    place(containers_[index]);
    childMax = std::max<std::size_t>(childMax, heights_[index]);
    return true;
  }

  bool enter(std::size_t depth) {
    if (depth > limits_.maxNesting) return fail("nested too deeply");
    return true;
  }

  bool finish(std::size_t index, std::size_t childHeight, std::size_t& childMax) {
    const std::size_t height = childHeight + 1;
    if (height > limits_.maxNesting) return fail("nested too deeply");
    heights_[index] = static_cast<std::uint32_t>(height);
    childMax = std::max(childMax, height);
    return true;
  }

  std::size_t registerContainer(Value value) {
    containers_.push_back(std::move(value));
    heights_.push_back(0);  // 0 while the container is being read
    return containers_.size() - 1;
  }

  // Records and lists come from the decoding's arena.
  template <typename T>
  std::shared_ptr<T> makeContainer() {
    return std::allocate_shared<T>(detail::ArenaAllocator<T>(arena_));
  }

  // Name-value pairs up to the empty name that ends them: an array's
  // associative part and an object's dynamic members (whose keys' text
  // numbers are kept for the test of repeated keys).
  bool readKeyedValues(std::vector<std::pair<std::string, Value>>& into, std::size_t depth,
                       std::size_t& childMax, bool keepTexts) {
    for (;;) {
      std::string_view key;
      std::uint32_t text;
      if (!readStringView(key, text) || !charge(key.size())) return false;
      if (key.empty()) return true;
      if (!charge(sizeof(std::pair<std::string, Value>))) return false;
      auto place = [&](auto&&... args) {
        into.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<decltype(args)>(args)...));
      };
      if (!readInto(place, depth + 1, childMax)) return false;
      if (keepTexts) keyTexts_.push_back(text);
    }
  }

  // A new list, made into array.
  bool readArray(std::uint32_t header, std::size_t depth, std::size_t& childMax, ArrayPtr& made) {
    if (!enter(depth) || !charge(sizeof(Array) + sizeof(Value) + 32)) return false;
    std::uint32_t count = header >> 1;
    ArrayPtr array = makeContainer<Array>();
    std::size_t index = registerContainer(Value{array});
    std::size_t elementsMax = 0;
    if (!readKeyedValues(array->associative, depth, elementsMax, false)) return false;
    // Every element takes at least one byte: a count beyond the data is a lie.
    if (count > remaining()) return fail("array length beyond the end of data");
    if (!charge(std::size_t{count} * sizeof(Value))) return false;
    auto& dense = array->dense;
    dense.reserve(count);
    auto element = [&](auto&&... args) {
      dense.emplace_back(std::forward<decltype(args)>(args)...);
    };
    for (std::uint32_t i = 0; i < count; ++i)
      if (!readInto(element, depth + 1, elementsMax)) return false;
    made = std::move(array);
    return finish(index, elementsMax, childMax);
  }

  bool readTraits(std::uint32_t header, std::uint32_t& index) {
    if (!(header & 2)) {
      std::uint32_t n = header >> 2;
      if (n >= traits_.size()) return fail("traits reference out of range");
      index = n;
      return true;
    }
    if (header & 4) return fail("externalizable objects are not supported");
    Traits traits;
    traits.dynamic = (header & 8) != 0;
    std::uint32_t count = header >> 4;
    if (count > remaining()) return fail("sealed member count beyond the end of data");
    std::uint32_t text;
    if (!readStringView(traits.className, text)) return false;
    if (!charge(std::size_t{count} * (sizeof(std::string_view) + sizeof(std::uint32_t))))
      return false;
    traits.sealed.reserve(count);
    traits.sealedTexts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string_view name;
      if (!readStringView(name, text)) return false;
      traits.sealed.push_back(name);
      traits.sealedTexts.push_back(text);
    }
    if (!charge(sizeof(Traits))) return false;
    traits_.push_back(std::move(traits));
    index = static_cast<std::uint32_t>(traits_.size() - 1);
    return true;
  }

  // True when two of the keys keyTexts_[from..] are the same text.
  bool keysRepeat(std::size_t from) {
    if (keyTexts_.size() - from < 2) return false;
    if (stamps_.size() < textIndex_.size() + 1) stamps_.resize(textIndex_.size() + 1, 0);
    const std::uint32_t stamp = ++stamp_;
    bool repeated = false;
    for (std::size_t i = from; i < keyTexts_.size(); ++i) {
      // The empty text (a sealed name may be empty) has a slot of its own.
      std::uint32_t slot = keyTexts_[i] == kNoText ? textIndex_.size() : keyTexts_[i];
      if (slot >= stamps_.size()) stamps_.resize(slot + 1, 0);
      if (stamps_[slot] == stamp) repeated = true;
      stamps_[slot] = stamp;
    }
    return repeated;
  }

  // A new record, made into object.
  bool readObject(std::uint32_t header, std::size_t depth, std::size_t& childMax, ObjectPtr& made) {
    if (!enter(depth)) return false;
    std::uint32_t traitsIndex;
    if (!readTraits(header, traitsIndex)) return false;
    // traits_ may grow while members are read: taken by index, not reference.
    const std::size_t sealedCount = traits_[traitsIndex].sealed.size();
    const bool dynamic = traits_[traitsIndex].dynamic;

    std::size_t namesSize = traits_[traitsIndex].className.size();
    for (auto name : traits_[traitsIndex].sealed) namesSize += name.size();
    if (!charge(sizeof(Object) + sizeof(Value) + 32 + namesSize +
                sealedCount * sizeof(std::string)))
      return false;
    ObjectPtr object = makeContainer<Object>();
    if (!traits_[traitsIndex].className.empty())
      object->className.assign(traits_[traitsIndex].className);
    if (sealedCount > 0)
      object->sealedNames.assign(traits_[traitsIndex].sealed.begin(),
                                 traits_[traitsIndex].sealed.end());
    object->dynamic = dynamic;
    std::size_t index = registerContainer(Value{object});

    std::vector<std::pair<std::string, Value>> members;
    members.reserve(sealedCount + (dynamic ? traits_[traitsIndex].lastDynamicCount : 0));
    const std::size_t keysFrom = keyTexts_.size();
    std::size_t membersMax = 0;
    for (std::size_t i = 0; i < sealedCount; ++i) {
      std::string_view name = traits_[traitsIndex].sealed[i];
      keyTexts_.push_back(traits_[traitsIndex].sealedTexts[i]);
      if (!charge(sizeof(std::pair<std::string, Value>) + name.size())) return false;
      auto member = [&](auto&&... args) {
        members.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                             std::forward_as_tuple(std::forward<decltype(args)>(args)...));
      };
      if (!readInto(member, depth + 1, membersMax)) return false;
    }
    if (dynamic) {
      if (!readKeyedValues(members, depth, membersMax, true)) return false;
      traits_[traitsIndex].lastDynamicCount =
          static_cast<std::uint32_t>(members.size() - sealedCount);
    }
    if (keysRepeat(keysFrom)) {
      object->setMembers(std::move(members));
      merged_ = true;
    } else {
      object->adoptDistinctMembers(std::move(members));
    }
    keyTexts_.resize(keysFrom);
    made = std::move(object);
    return finish(index, membersMax, childMax);
  }

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  DecodeLimits limits_;
  detail::ContainerArena* arena_;  // held until the decoding is over
  std::vector<std::string_view> strings_;
  std::vector<std::uint32_t> texts_;  // text number of each table entry
  detail::TextIndex textIndex_;       // distinct texts to their numbers
  std::vector<Value> containers_;
  std::vector<std::uint32_t> heights_;  // by container; 0 while being read
  std::vector<Traits> traits_;
  std::vector<std::uint32_t> keyTexts_;  // keys of the records being read
  std::vector<std::uint32_t> stamps_;    // by text number: the last test that met it
  std::uint32_t stamp_ = 0;
  bool merged_ = false;  // a record's repeated key was merged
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
