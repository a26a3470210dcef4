#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace amf3 {

// Deepest nesting of records and lists that the codec reads or writes.
inline constexpr std::size_t kMaxNesting = 256;

class Object;
class Array;
using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;

struct Undefined {
  bool operator==(const Undefined&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};

// One value of a record: the kinds a save file holds. Integers are whole
// numbers that the codec writes as AMF 3 integers when they fit 29 bits and as
// doubles otherwise; records and lists are shared, so a record stored in two
// places is one record.
class Value {
 public:
  using Storage =
      std::variant<Undefined, Null, bool, std::int64_t, double, std::string, ArrayPtr, ObjectPtr>;

  Value() = default;
  Value(Null) : v_(Null{}) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(ArrayPtr a) : v_(std::move(a)) {}
  Value(ObjectPtr o) : v_(std::move(o)) {}

  bool isUndefined() const { return std::holds_alternative<Undefined>(v_); }
  bool isNull() const { return std::holds_alternative<Null>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isDouble() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInteger() || isDouble(); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isArray() const { return std::holds_alternative<ArrayPtr>(v_); }
  bool isObject() const { return std::holds_alternative<ObjectPtr>(v_); }

  // Loose readers: a value of another kind reads as the fallback.
  bool asBool(bool fallback = false) const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
  }
  std::int64_t asInt(std::int64_t fallback = 0) const {
    if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) {
      if (*d >= -9.2e18 && *d <= 9.2e18) return static_cast<std::int64_t>(*d);
    }
    return fallback;
  }
  double asDouble(double fallback = 0) const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    return fallback;
  }
  const std::string& asString() const {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return empty;
  }
  ArrayPtr asArray() const {
    if (auto* a = std::get_if<ArrayPtr>(&v_)) return *a;
    return nullptr;
  }
  ObjectPtr asObject() const {
    if (auto* o = std::get_if<ObjectPtr>(&v_)) return *o;
    return nullptr;
  }

  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

// An open key-value record (an AMF 3 object): an optional class name, sealed
// member names, and dynamic members in insertion order.
class Object {
 public:
  std::string className;
  std::vector<std::string> sealedNames;  // written before the dynamic members
  bool dynamic = true;

  bool has(const std::string& key) const { return find(key) != nullptr; }
  const Value* get(const std::string& key) const { return find(key); }
  // The value under key, or undefined.
  Value value(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : Value{};
  }
  void set(const std::string& key, Value value) {
    for (auto& m : members_)
      if (m.first == key) {
        m.second = std::move(value);
        return;
      }
    members_.emplace_back(key, std::move(value));
  }
  bool erase(const std::string& key) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
      if (it->first == key) {
        members_.erase(it);
        return true;
      }
    return false;
  }
  // Replaces every member at once; a key given twice keeps its first place and
  // its last value, as repeated set() calls would, in O(n log n). True when a
  // key was given more than once.
  bool setMembers(std::vector<std::pair<std::string, Value>> members);
  // Replaces every member at once with members whose keys the caller has
  // checked to be distinct (the decoder does), in O(1).
  void adoptDistinctMembers(std::vector<std::pair<std::string, Value>> members) {
    members_ = std::move(members);
  }
  // Drops every member (and so every reference the object holds).
  void clear() { members_.clear(); }
  bool empty() const { return members_.empty(); }
  std::size_t size() const { return members_.size(); }
  const std::vector<std::pair<std::string, Value>>& members() const { return members_; }

 private:
  const Value* find(const std::string& key) const {
    for (auto& m : members_)
      if (m.first == key) return &m.second;
    return nullptr;
  }
  std::vector<std::pair<std::string, Value>> members_;
};

// An AMF 3 array: a dense part and an associative part.
class Array {
 public:
  std::vector<Value> dense;
  std::vector<std::pair<std::string, Value>> associative;
};

inline ObjectPtr makeObject() { return std::make_shared<Object>(); }
inline ArrayPtr makeArray(std::vector<Value> dense = {}) {
  auto a = std::make_shared<Array>();
  a->dense = std::move(dense);
  return a;
}

}  // namespace amf3
