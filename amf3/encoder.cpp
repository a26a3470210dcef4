#include "amf3/encoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "amf3/markers.h"

namespace amf3 {
namespace {

// Hashes length and both ends only: pictures run to megabytes, and a full hash
// would cost more than writing them. Equality still compares in full.
struct SampledHash {
  std::size_t operator()(std::string_view s) const {
    constexpr std::size_t kSample = 32;
    std::hash<std::string_view> h;
    if (s.size() <= 2 * kSample) return h(s);
    return h(s.substr(0, kSample)) ^ (h(s.substr(s.size() - kSample)) * 31) ^
           (s.size() * 0x9E3779B97F4A7C15ull);
  }
};

// Roughly what the encoding will take, so that the output grows once: the
// pictures alone are megabytes and each regrowth would copy them again.
// Also counts the records, lists and texts, to size the tables.
struct Estimate {
  std::size_t bytes = 16;
  std::size_t containers = 0;
  std::size_t texts = 0;
};

void addMembers(const std::vector<std::pair<std::string, Value>>& members, Estimate& e,
                std::vector<const Value*>& pending) {
  for (const auto& [key, member] : members) {
    e.bytes += key.size() + 4;
    ++e.texts;
    pending.push_back(&member);
  }
}

Estimate estimate(const Object* top, const Value* root) {
  Estimate e;
  std::unordered_set<const void*> seen;
  std::vector<const Value*> pending;
  if (top) {
    seen.insert(top);
    addMembers(top->members(), e, pending);
  }
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    const Value* v = pending.back();
    pending.pop_back();
    e.bytes += 9;
    if (auto* s = std::get_if<std::string>(&v->storage())) {
      e.bytes += s->size();
      ++e.texts;
    } else if (auto* o = std::get_if<ObjectPtr>(&v->storage())) {
      if (!*o || !seen.insert(o->get()).second) continue;
      ++e.containers;
      addMembers((*o)->members(), e, pending);
    } else if (auto* a = std::get_if<ArrayPtr>(&v->storage())) {
      if (!*a || !seen.insert(a->get()).second) continue;
      ++e.containers;
      for (const auto& element : (*a)->dense) pending.push_back(&element);
      addMembers((*a)->associative, e, pending);
    }
  }
  return e;
}
Estimate estimate(const Value& v) { return estimate(nullptr, &v); }
Estimate estimate(const Object& o) { return estimate(&o, nullptr); }

class Encoder {
 public:
  Encoder(std::string& out, const Estimate& e) : out_(out) {
    out_.clear();
    out_.reserve(std::min<std::size_t>(e.bytes, std::size_t{1} << 30));
    objects_.reserve(std::min<std::size_t>(e.containers + 1, 1 << 20));
    strings_.reserve(std::min<std::size_t>(e.texts, 1 << 20));
  }

  bool top(const Value& value) {
    std::size_t height;
    return writeValue(value, 1, height);
  }
  bool top(const Object& object) {
    std::size_t height;
    out_.push_back(static_cast<char>(marker::kObject));
    return writeObject(object, 1, height);
  }
  const std::string& error() const { return error_; }

 private:
  bool fail(const char* message) {
    if (error_.empty()) error_ = message;
    return false;
  }

  void writeU29(std::uint32_t v) {
    v &= 0x1FFFFFFF;
    if (v < 0x80) {
      out_.push_back(static_cast<char>(v));
    } else if (v < 0x4000) {
      out_.push_back(static_cast<char>((v >> 7) | 0x80));
      out_.push_back(static_cast<char>(v & 0x7F));
    } else if (v < 0x200000) {
      out_.push_back(static_cast<char>((v >> 14) | 0x80));
      out_.push_back(static_cast<char>(((v >> 7) & 0x7F) | 0x80));
      out_.push_back(static_cast<char>(v & 0x7F));
    } else {
      out_.push_back(static_cast<char>((v >> 22) | 0x80));
      out_.push_back(static_cast<char>(((v >> 15) & 0x7F) | 0x80));
      out_.push_back(static_cast<char>(((v >> 8) & 0x7F) | 0x80));
      out_.push_back(static_cast<char>(v & 0xFF));
    }
  }

  void writeDouble(double d) {
    auto bits = std::bit_cast<std::uint64_t>(d);
    out_.push_back(static_cast<char>(marker::kDouble));
    for (int shift = 56; shift >= 0; shift -= 8)
      out_.push_back(static_cast<char>((bits >> shift) & 0xFF));
  }

  bool writeString(std::string_view s) {
    if (s.empty()) {
      writeU29(1);
      return true;
    }
    auto found = strings_.find(s);
    if (found != strings_.end()) {
      writeU29(found->second << 1);
      return true;
    }
    if (s.size() > marker::kMaxLength) return fail("text too long for AMF 3");
    if (stringCount_ > marker::kMaxLength) return fail("too many texts for AMF 3");
    strings_.emplace(s, stringCount_++);
    writeU29((static_cast<std::uint32_t>(s.size()) << 1) | 1);
    out_.append(s);
    return true;
  }

  struct Written {
    std::uint32_t index;
    std::size_t height;  // 0 while the container is still being written
  };

  // Writes the reference and returns true when the container was seen before;
  // otherwise numbers it.
  bool writtenAsReference(const void* container, std::size_t& height) {
    auto [it, inserted] = objects_.emplace(container, Written{objectCount_, 0});
    if (!inserted) {
      writeU29(it->second.index << 1);
      height = it->second.height;
      return true;
    }
    ++objectCount_;
    return false;
  }

  // Heights are counted along references as the decoder counts them, so that
  // nothing is written that could not be read back.
  bool finish(const void* container, std::size_t childHeight, std::size_t& height) {
    height = childHeight + 1;
    if (height > kMaxNesting) return fail("nested too deeply");
    objects_[container].height = height;
    return true;
  }

  bool writeValue(const Value& value, std::size_t depth, std::size_t& height) {
    height = 0;
    const auto& s = value.storage();
    if (std::holds_alternative<Undefined>(s)) {
      out_.push_back(static_cast<char>(marker::kUndefined));
    } else if (std::holds_alternative<Null>(s)) {
      out_.push_back(static_cast<char>(marker::kNull));
    } else if (auto* b = std::get_if<bool>(&s)) {
      out_.push_back(static_cast<char>(*b ? marker::kTrue : marker::kFalse));
    } else if (auto* i = std::get_if<std::int64_t>(&s)) {
      if (*i >= marker::kIntegerMin && *i <= marker::kIntegerMax) {
        out_.push_back(static_cast<char>(marker::kInteger));
        writeU29(static_cast<std::uint32_t>(*i));
      } else {
        writeDouble(static_cast<double>(*i));
      }
    } else if (auto* d = std::get_if<double>(&s)) {
      writeDouble(*d);
    } else if (auto* str = std::get_if<std::string>(&s)) {
      out_.push_back(static_cast<char>(marker::kString));
      return writeString(*str);
    } else if (auto* a = std::get_if<ArrayPtr>(&s)) {
      if (!*a) {
        out_.push_back(static_cast<char>(marker::kNull));
        return true;
      }
      out_.push_back(static_cast<char>(marker::kArray));
      return writeArray(**a, depth, height);
    } else if (auto* o = std::get_if<ObjectPtr>(&s)) {
      if (!*o) {
        out_.push_back(static_cast<char>(marker::kNull));
        return true;
      }
      out_.push_back(static_cast<char>(marker::kObject));
      return writeObject(**o, depth, height);
    }
    return true;
  }

  bool writeArray(const Array& array, std::size_t depth, std::size_t& height) {
    if (writtenAsReference(&array, height)) return true;
    if (depth > kMaxNesting) return fail("nested too deeply");
    if (objectCount_ > marker::kMaxLength) return fail("too many records for AMF 3");
    std::size_t childMax = 0, h = 0;
    if (array.dense.size() > marker::kMaxLength) return fail("list too long for AMF 3");
    writeU29((static_cast<std::uint32_t>(array.dense.size()) << 1) | 1);
    for (const auto& [key, v] : array.associative) {
      if (key.empty()) return fail("empty key in a list");
      if (!writeString(key) || !writeValue(v, depth + 1, h)) return false;
      childMax = std::max(childMax, h);
    }
    writeU29(1);
    for (const auto& v : array.dense) {
      if (!writeValue(v, depth + 1, h)) return false;
      childMax = std::max(childMax, h);
    }
    return finish(&array, childMax, height);
  }

  bool writeObject(const Object& object, std::size_t depth, std::size_t& height) {
    if (writtenAsReference(&object, height)) return true;
    if (depth > kMaxNesting) return fail("nested too deeply");
    if (objectCount_ > marker::kMaxLength) return fail("too many records for AMF 3");
    if (object.sealedNames.size() > (0x1FFFFFFFu >> 4))
      return fail("too many sealed members for AMF 3");
    std::size_t childMax = 0, h = 0;

    auto isSealed = sealedTest(object.sealedNames);
    bool hasDynamic = std::any_of(object.members().begin(), object.members().end(),
                                  [&](const auto& m) { return !isSealed(m.first); });
    // Members beyond the sealed ones are kept, so the object is written dynamic.
    bool dynamic = object.dynamic || hasDynamic;

    std::string key = traitsKey(object, dynamic);
    auto found = traits_.find(key);
    if (found == traits_.end() && traitsCount_ > (0x1FFFFFFFu >> 2))
      return fail("too many kinds of record for AMF 3");
    if (found != traits_.end()) {
      writeU29((found->second << 2) | 1);
    } else {
      traits_.emplace(std::move(key), traitsCount_++);
      auto header =
          static_cast<std::uint32_t>(object.sealedNames.size() << 4) | 0x3 | (dynamic ? 0x8u : 0u);
      writeU29(header);
      if (!writeString(object.className)) return false;
      for (const auto& name : object.sealedNames)
        if (!writeString(name)) return false;
    }
    static const Value kMissing;  // a sealed member the record lacks reads as undefined
    for (const auto& name : object.sealedNames) {
      const Value* v = object.get(name);
      // Both sides lvalues: the text table keeps views into the written value,
      // so it must be the record's own, never a temporary copy.
      if (!writeValue(v ? *v : kMissing, depth + 1, h)) return false;
      childMax = std::max(childMax, h);
    }
    if (dynamic) {
      for (const auto& [name, v] : object.members()) {
        if (isSealed(name)) continue;
        if (name.empty()) return fail("empty key in a record");
        if (!writeString(name) || !writeValue(v, depth + 1, h)) return false;
        childMax = std::max(childMax, h);
      }
      writeU29(1);
    }
    return finish(&object, childMax, height);
  }

  static std::function<bool(const std::string&)> sealedTest(const std::vector<std::string>& names) {
    if (names.empty()) return [](const std::string&) { return false; };
    if (names.size() <= 8)
      return [&names](const std::string& k) {
        return std::find(names.begin(), names.end(), k) != names.end();
      };
    auto set = std::make_shared<std::unordered_set<std::string_view>>(names.begin(), names.end());
    return [set](const std::string& k) { return set->count(k) > 0; };
  }

  static std::string traitsKey(const Object& object, bool dynamic) {
    std::string key(1, dynamic ? 'd' : 's');
    auto add = [&key](const std::string& part) {
      key += std::to_string(part.size());
      key += ':';
      key += part;
    };
    add(object.className);
    for (const auto& name : object.sealedNames) add(name);
    return key;
  }

  std::string& out_;
  std::string error_;
  std::unordered_map<std::string_view, std::uint32_t, SampledHash> strings_;
  std::uint32_t stringCount_ = 0;
  std::unordered_map<const void*, Written> objects_;
  std::uint32_t objectCount_ = 0;
  std::unordered_map<std::string, std::uint32_t> traits_;
  std::uint32_t traitsCount_ = 0;
};

template <typename T>
bool run(const T& subject, std::string& out, std::string& error) {
  try {
    Encoder encoder(out, estimate(subject));
    if (encoder.top(subject)) return true;
    error = encoder.error();
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  out.clear();
  return false;
}

template <typename T>
EncodeResult run(const T& subject) {
  EncodeResult result;
  run(subject, result.bytes, result.error);
  return result;
}

}  // namespace

bool encodeInto(const Object& object, std::string& out, std::string& error) {
  return run(object, out, error);
}

EncodeResult encodeChecked(const Value& value) { return run(value); }
EncodeResult encodeChecked(const Object& object) { return run(object); }

std::string encode(const Value& value) { return std::move(run(value).bytes); }
std::string encode(const Object& object) { return std::move(run(object).bytes); }

}  // namespace amf3
