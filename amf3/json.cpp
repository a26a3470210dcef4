/*
 * Prints a value graph as JSON text and finds a value inside a graph by a slash-separated path.
 * Printing takes two passes: the first counts how often each container is reached, the second
 * writes the text, giving an id to containers reached more than once and a reference at later
 * meetings. The count must come first, because the id is written where the container first
 * appears, before its other uses are seen. Containers are identified by address, so the graph must
 * not change in between.
 */
#include "amf3/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace amf3 {
namespace {

// The address serves as identity. Scalars and null container pointers both give nullptr, so
// callers treat them alike as leaves.
const void* containerOf(const Value& v) {
  if (auto* o = std::get_if<ObjectPtr>(&v.storage())) return o->get();
  if (auto* a = std::get_if<ArrayPtr>(&v.storage())) return a->get();
  return nullptr;
}

// How often each container is reached, walked without recursion.
std::unordered_map<const void*, int> countReaches(const Value& root) {
  std::unordered_map<const void*, int> reaches;
  std::vector<const Value*> pending{&root};
  while (!pending.empty()) {
    const Value* v = pending.back();
    pending.pop_back();
    const void* c = containerOf(*v);
    // Children are pushed only on the first reach, which ends cycles. A list holding itself is
    // counted once as root and once as its own element, giving 2.
    if (!c || ++reaches[c] > 1) continue;
    if (auto o = v->asObject())
      for (const auto& m : o->members()) pending.push_back(&m.second);
    if (auto a = v->asArray()) {
      for (const auto& e : a->dense) pending.push_back(&e);
      for (const auto& e : a->associative) pending.push_back(&e.second);
    }
  }
  return reaches;
}

void appendCodepoint(std::string& out, std::uint32_t cp) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", cp);
  out += buf;
}

// Length of a valid UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n;
  std::uint32_t cp;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) {
    n = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is rejected before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Smallest code point that needs n bytes, indexed by n. It rejects overlong forms: C0 80 decodes
  // to 0, below 0x80. The surrogate test catches ED A0 80, which decodes to 0xD800.
  static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void appendString(std::string& out, std::string_view s) {
  out += '"';
  // The loop has no step of its own; each branch must advance i by the bytes it consumed.
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      appendCodepoint(out, static_cast<unsigned char>(c));
      ++i;
      continue;
    }
    std::size_t n = utf8Length(s, i);
    if (n == 0) {
      // Only one byte is skipped, so decoding resumes at the next one. A text ending in the
      // cut-off pair E2 82 yields two replacement characters.
      out += "\\ufffd";
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  out += '"';
}

void appendDouble(std::string& out, double d) {
  // JSON has no literal for NaN or the infinities, so they are written as strings.
  if (std::isnan(d)) {
    out += "\"NaN\"";
    return;
  }
  if (std::isinf(d)) {
    out += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    return;
  }
  char buf[64];
  // Whole reals (times in milliseconds) read better without an exponent.
  bool whole = std::trunc(d) == d && std::fabs(d) < 1e15;
  // 1700000000000 prints as 1700000000000.0 through the fixed form, while 1e20 takes the shortest
  // form, 1e+20, and needs no suffix. The 1e15 limit keeps fixed output to 15 digits, well within
  // buf.
  auto [end, ec] = whole ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, d);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out += text;
  // Keep reals recognisable as reals.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

class Printer {
 public:
  Printer(const Value& root, int indent) : reaches_(countReaches(root)), indent_(indent) {}

  void print(const Value& v, int level) {
    const auto& s = v.storage();
    if (std::holds_alternative<Undefined>(s) || std::holds_alternative<Null>(s)) {
      out_ += "null";
    } else if (auto* b = std::get_if<bool>(&s)) {
      out_ += *b ? "true" : "false";
    } else if (auto* i = std::get_if<std::int64_t>(&s)) {
      out_ += std::to_string(*i);
    } else if (auto* d = std::get_if<double>(&s)) {
      appendDouble(out_, *d);
    } else if (auto* str = std::get_if<std::string>(&s)) {
      appendString(out_, *str);
    } else if (!containerOf(v)) {
      // Reached for a null record or list pointer, which must not go on to printContainer.
      out_ += "null";
    } else if (level > static_cast<int>(kMaxNesting) * 4) {
      // Printing recurses, so this bounds the call stack. One nesting step can add two levels, as
      // when a list sits under "$dense". A container cut off here gets no entry in ids_ and can
      // still be printed in full where it is met at a lower level.
      out_ += "\"$too_deep\"";
    } else {
      printContainer(v, level);
    }
  }

  // Moves the text out, so call it once, after printing.
  std::string take() { return std::move(out_); }

 private:
  void newline(int level) {
    if (indent_ <= 0) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(level * indent_), ' ');
  }
  const char* colon() const { return indent_ > 0 ? ": " : ":"; }

  // Starts a member of an open record.
  void key(bool& first, int level, std::string_view name) {
    // The flag belongs to the caller's open record, so nested records do not disturb each other's
    // commas.
    if (!first) out_ += ',';
    first = false;
    newline(level);
    appendString(out_, name);
    out_ += colon();
  }

  static bool allScalars(const std::vector<Value>& values) {
    for (const auto& v : values)
      if (containerOf(v)) return false;
    return true;
  }

  void printList(const std::vector<Value>& values, int level) {
    if (values.empty()) {
      out_ += "[]";
      return;
    }
    // Lists of leaves stay on one line even when indenting; a single container among the elements
    // puts each element on its own line.
    bool oneLine = allScalars(values);
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) out_ += oneLine && indent_ > 0 ? ", " : ",";
      if (!oneLine) newline(level + 1);
      print(values[i], level + 1);
    }
    if (!oneLine) newline(level);
    out_ += ']';
  }

  void printContainer(const Value& v, int level) {
    const void* c = containerOf(v);
    auto id = ids_.find(c);
    if (id != ids_.end()) {
      out_ += "{\"$ref\"";
      out_ += colon();
      out_ += std::to_string(id->second);
      out_ += '}';
      return;
    }
    // Unshared containers are stored with id 0, which never appears in a "$ref": a second meeting
    // implies a count above 1 and so a real id, numbered from 1 in print order.
    bool shared = reaches_[c] > 1;
    int myId = 0;
    if (shared) myId = ++lastId_;
    ids_.emplace(c, myId);  // marks it printed before descending: cycles stop here

    auto array = v.asArray();
    // Only an unshared list without named entries can be a bare JSON array, as an array has no
    // place for an id. A shared list of 1 and 2 becomes {"$id":1,"$dense":[1,2]} without
    // indentation.
    if (array && !shared && array->associative.empty()) {
      printList(array->dense, level);
      return;
    }
    out_ += '{';
    bool first = true;
    if (shared) {
      key(first, level + 1, "$id");
      out_ += std::to_string(myId);
    }
    if (array) {
      for (const auto& [name, value] : array->associative) {
        key(first, level + 1, name);
        print(value, level + 1);
      }
      // With no named entries "$dense" is written even when empty, so a shared empty list still
      // shows as a list.
      if (!array->dense.empty() || array->associative.empty()) {
        key(first, level + 1, "$dense");
        printList(array->dense, level + 1);
      }
    } else {
      auto object = v.asObject();
      if (!object->className.empty()) {
        key(first, level + 1, "$class");
        appendString(out_, object->className);
      }
      for (const auto& [name, value] : object->members()) {
        key(first, level + 1, name);
        print(value, level + 1);
      }
    }
    // A record that wrote no key stays "{}" on one line.
    if (!first) newline(level);
    out_ += '}';
  }

  std::unordered_map<const void*, int> reaches_;
  std::unordered_map<const void*, int> ids_;
  std::string out_;
  int indent_;
  int lastId_ = 0;
};

}  // namespace

std::string toJson(const Value& value, int indent) {
  Printer printer(value, indent);
  printer.print(value, 0);
  return printer.take();
}

std::optional<Value> lookup(const Value& root, std::string_view path) {
  Value current = root;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps are skipped, so "/a//b/" means the same as "a/b", and an empty path returns the
    // root.
    if (step.empty()) continue;
    if (auto object = current.asObject()) {
      const Value* member = object->get(std::string(step));
      if (!member) return std::nullopt;
      current = *member;
    } else if (auto array = current.asArray()) {
      bool found = false;
      // Named entries are tried before positions, so an entry named "0" hides the first dense
      // element.
      for (const auto& [name, value] : array->associative)
        if (name == step) {
          current = value;
          found = true;
          break;
        }
      if (!found) {
        std::size_t index = 0;
        auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
        // The whole step must be a number within range: "1x", "-1" and overflowing digits all
        // fail, while "01" finds element 1.
        if (ec != std::errc{} || end != step.data() + step.size() || index >= array->dense.size())
          return std::nullopt;
        current = array->dense[index];
      }
    } else {
      // Steps remain but the current value is a leaf, so the path leads nowhere.
      return std::nullopt;
    }
  }
  return current;
}

}  // namespace amf3
