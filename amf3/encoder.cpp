#include "amf3/encoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "amf3/markers.h"
#include "amf3/text_index.h"

namespace amf3 {
namespace {

// Containers met so far that may be met again, to their numbers and heights;
// open addressing in one flat array.
class ContainerIndex {
 public:
  struct Slot {
    const void* container = nullptr;
    std::uint32_t number = 0;
    std::uint32_t height = 0;  // 0 while the container is being written
  };

  // The slot of container, and whether it was there already (else it is
  // stored with number).
  Slot& findOrInsert(const void* container, std::uint32_t number, bool& found) {
    if ((used_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 64 : slots_.size() * 2);
    for (std::size_t i = slotOf(container);; i = (i + 1) & mask()) {
      Slot& slot = slots_[i];
      found = slot.container == container;
      if (found) return slot;
      if (slot.container == nullptr) {
        slot = Slot{container, number, 0};
        ++used_;
        return slot;
      }
    }
  }
  // The slot of a container stored before.
  Slot& find(const void* container) {
    for (std::size_t i = slotOf(container);; i = (i + 1) & mask())
      if (slots_[i].container == container) return slots_[i];
  }

 private:
  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t slotOf(const void* p) const {
    auto bits = reinterpret_cast<std::uintptr_t>(p);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask();
  }
  void rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.container == nullptr) continue;
      std::size_t i = slotOf(slot.container);
      while (slots_[i].container != nullptr) i = (i + 1) & mask();
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// Where the next bytes go and where the room ends. A loop that writes keeps
// one in registers: a byte stored through a pointer kept in the encoder could
// be any of the encoder's own fields, so they would all be loaded again after
// each byte.
struct Cursor {
  char* at;
  char* end;
};

// A U29 at p, which has room for 4 bytes; where it ends.
[[gnu::noinline]] inline char* putLongU29At(char* p, std::uint32_t v) {
  if (v < 0x200000) {
    p[0] = static_cast<char>((v >> 14) | 0x80);
    p[1] = static_cast<char>(((v >> 7) & 0x7F) | 0x80);
    p[2] = static_cast<char>(v & 0x7F);
    return p + 3;
  }
  p[0] = static_cast<char>((v >> 22) | 0x80);
  p[1] = static_cast<char>(((v >> 15) & 0x7F) | 0x80);
  p[2] = static_cast<char>(((v >> 8) & 0x7F) | 0x80);
  p[3] = static_cast<char>(v & 0xFF);
  return p + 4;
}
[[gnu::always_inline]] inline char* putU29At(char* p, std::uint32_t v) {
  if (v < 0x80) [[likely]] {
    *p = static_cast<char>(v);
    return p + 1;
  }
  if (v < 0x4000) [[likely]] {
    p[0] = static_cast<char>((v >> 7) | 0x80);
    p[1] = static_cast<char>(v & 0x7F);
    return p + 2;
  }
  return putLongU29At(p, v);
}
// A double's marker and its bytes, big-endian, at p (room for 9 bytes).
inline char* putDoubleAt(char* p, double d) {
  const std::uint64_t bits = __builtin_bswap64(std::bit_cast<std::uint64_t>(d));
  p[0] = static_cast<char>(marker::kDouble);
  std::memcpy(p + 1, &bits, 8);
  return p + 9;
}

// The output: written through raw pointers into the caller's string, whose
// present size is used as room before it grows; cut to length at the end.
class Output {
 public:
  // Room for the bytes of the last encoding into out and a little more, as
  // loops ask for the room of a whole member at once.
  explicit Output(std::string& out) : out_(out) {
    out_.resize(out_.size() + kSlack);
    begin_ = out_.data();
    cur_ = begin_;
    end_ = begin_ + out_.size();
  }
  ~Output() { out_.resize(static_cast<std::size_t>(cur_ - begin_)); }
  static constexpr std::size_t kSlack = 64;

  // The cursor to write through, and to hand back with seek() before anything
  // else writes.
  Cursor cursor() const { return {cur_, end_}; }
  void seek(char* at) { cur_ = at; }
  // Room for n more bytes at c.
  [[gnu::always_inline]] void reserve(Cursor& c, std::size_t n) {
    if (static_cast<std::size_t>(c.end - c.at) < n) [[unlikely]] {
      cur_ = c.at;
      grow(n);
      c = cursor();
    }
  }

  // Room for n more bytes.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) [[unlikely]]
      grow(n);
    return cur_;
  }
  void advance(std::size_t n) { cur_ += n; }
  void put(std::uint8_t byte) {
    *room(1) = static_cast<char>(byte);
    ++cur_;
  }
  // An optional marker byte (marker < 0: none) and a U29.
  void putU29(std::uint32_t v, int marker = -1) {
    char* p = room(5);
    if (marker >= 0) *p++ = static_cast<char>(marker);
    cur_ = putU29At(p, v & 0x1FFFFFFF);
  }
  void append(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    cur_ += bytes.size();
  }
  void discard() { cur_ = begin_; }

 private:
  [[gnu::noinline]] void grow(std::size_t n) {
    const auto used = static_cast<std::size_t>(cur_ - begin_);
    out_.resize(std::max({out_.size() * 2, used + n, std::size_t{256}}));
    begin_ = out_.data();
    cur_ = begin_ + used;
    end_ = begin_ + out_.size();
  }

  std::string& out_;
  char* begin_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
};

class Encoder {
 public:
  explicit Encoder(std::string& out) : out_(out) {}

  bool top(const Value& value) {
    std::size_t height = 0;
    return writeValueHere(value, 1, height);
  }
  bool top(const Object& object) {
    std::size_t height;
    put(marker::kObject);
    // Held by reference only: always numbered, as it may be met again inside.
    return writeBody(object, true, 1, height);
  }
  const std::string& error() const { return error_; }
  void discard() { out_.discard(); }

 private:
  bool fail(const char* message) {
    if (error_.empty()) error_ = message;
    return false;
  }

  void put(std::uint8_t byte) { out_.put(byte); }

  void putU29(std::uint32_t v, int marker = -1) { out_.putU29(v, marker); }

  // The table keeps views into the record: s must be the record's own text,
  // never a temporary copy.
  bool writeString(std::string_view s, int marker = -1) {
    std::uint32_t number;
    return writeString(s, marker, number);
  }
  // Also gives the text's number in the table (kAbsent for the empty text).
  bool writeString(std::string_view s, int marker, std::uint32_t& number) {
    return writeString(s, marker, number, s.empty() ? 0 : detail::hashText(s));
  }
  bool writeString(std::string_view s, int marker, std::uint32_t& number, std::uint64_t hash) {
    number = detail::TextIndex::kAbsent;
    if (s.empty()) {
      putU29(1, marker);
      return true;
    }
    std::uint32_t found = strings_.find(s, hash);
    if (found != detail::TextIndex::kAbsent) {
      number = found;
      putU29(found << 1, marker);
      return true;
    }
    if (s.size() > marker::kMaxLength) return fail("text too long for AMF 3");
    if (stringCount_ > marker::kMaxLength) return fail("too many texts for AMF 3");
    number = stringCount_++;
    strings_.insert(s, hash, number);
    putU29((static_cast<std::uint32_t>(s.size()) << 1) | 1, marker);
    out_.append(s);
    return true;
  }

  // A dynamic member's key at c (room for 4 bytes asked for). Records of one
  // kind repeat their keys in the same order, so the key at the same place in
  // the last record is tried first.
  [[gnu::always_inline]] bool writeKey(const std::string& key, std::size_t place, Cursor& c) {
    if (place < guessCount_ && keyGuesses_[place].matches(key)) [[likely]] {
      c.at = putU29At(c.at, keyGuesses_[place].number << 1);
      return true;
    }
    out_.seek(c.at);
    const bool ok = writeNewKey(key, place);
    c = out_.cursor();
    out_.reserve(c, kValueRoom);  // the member's value follows
    return ok;
  }
  [[gnu::noinline]] bool writeNewKey(std::string_view key, std::size_t place) {
    if (place >= guessCount_ && place < kMaxGuesses) {
      keyGuesses_.resize(place + 1);
      guessCount_ = place + 1;
    }
    std::uint32_t number;
    if (!writeString(key, -1, number)) return false;
    if (place < guessCount_ && number != detail::TextIndex::kAbsent)
      keyGuesses_[place] = KeyGuess(key, number);
    return true;
  }

  // Numbers the container; true (with the reference written) when it was met
  // before. A container held by no other pointer than the one followed here
  // cannot be met again, so it is numbered without being looked up.
  bool writtenAsReference(const void* container, bool shared, std::size_t& height) {
    if (shared) {
      bool found;
      const ContainerIndex::Slot& slot = containers_.findOrInsert(container, objectCount_, found);
      if (found) {
        putU29(slot.number << 1);
        height = slot.height;
        return true;
      }
    }
    ++objectCount_;
    return false;
  }

  // Heights are counted along references as the decoder counts them, so that
  // nothing is written that could not be read back. Only a container that
  // may be met again keeps its height.
  bool finish(const void* container, bool shared, std::size_t childHeight, std::size_t& height) {
    height = childHeight + 1;
    if (height > kMaxNesting) return fail("nested too deeply");
    if (shared) containers_.find(container).height = static_cast<std::uint32_t>(height);
    return true;
  }

  // One value at the output's own cursor; its height raises childMax.
  bool writeValueHere(const Value& value, std::size_t depth, std::size_t& childMax) {
    Cursor c = out_.cursor();
    out_.reserve(c, kValueRoom);
    const bool ok = writeMember(value, depth, childMax, c);
    out_.seek(c.at);
    return ok;
  }

  // The most bytes a scalar takes (a double), and a key written as a
  // reference before it: what a loop asks room for before each member.
  static constexpr std::size_t kValueRoom = 9;
  static constexpr std::size_t kMemberRoom = kValueRoom + 4;

  // A value inside a container (or the top one) at c, which has room for
  // kValueRoom bytes: scalars and empty lists are written here, without a
  // call, and a container's height raises childMax. `again`: the same member
  // may be written once more (a sealed name given twice), so a container is
  // numbered even if this pointer is its only one.
  template <bool kListsHere = true>
  [[gnu::always_inline]] bool writeMember(const Value& value, std::size_t depth,
                                          std::size_t& childMax, Cursor& c, bool again = false) {
    const auto& s = value.storage();
    switch (s.index()) {
      case 0:
        *c.at++ = static_cast<char>(marker::kUndefined);
        return true;
      case 1:
        *c.at++ = static_cast<char>(marker::kNull);
        return true;
      case 2:
        *c.at++ = static_cast<char>(*std::get_if<bool>(&s) ? marker::kTrue : marker::kFalse);
        return true;
      case 3: {
        const std::int64_t i = *std::get_if<std::int64_t>(&s);
        if (i >= marker::kIntegerMin && i <= marker::kIntegerMax) {
          *c.at = static_cast<char>(marker::kInteger);
          c.at = putU29At(c.at + 1, static_cast<std::uint32_t>(i) & 0x1FFFFFFF);
        } else {
          c.at = putDoubleAt(c.at, static_cast<double>(i));
        }
        return true;
      }
      case 4:
        c.at = putDoubleAt(c.at, *std::get_if<double>(&s));
        return true;
      case 5: {
        out_.seek(c.at);
        const bool ok = writeString(*std::get_if<std::string>(&s), marker::kString);
        c = out_.cursor();
        return ok;
      }
      case 6: {
        const ArrayPtr& pointer = *std::get_if<ArrayPtr>(&s);
        if (const Array* array = pointer.get(); array && array->associative.empty() && !again &&
                                                pointer.use_count() == 1 && depth <= kMaxNesting &&
                                                objectCount_ < marker::kMaxLength) {
          if (array->dense.empty()) {
            // An empty list held once, the commonest container of all: its
            // marker, no elements and the end of its (empty) keyed part.
            c.at[0] = static_cast<char>(marker::kArray);
            c.at[1] = 1;
            c.at[2] = 1;
            c.at += 3;
            ++objectCount_;
            childMax = std::max<std::size_t>(childMax, 1);
            return true;
          }
          if constexpr (kListsHere)
            if (array->dense.size() <= marker::kMaxLength)
              return writeListHere(*array, depth, childMax, c);
        }
        out_.seek(c.at);
        const bool ok = writeContainer(pointer, marker::kArray, again, depth, childMax);
        c = out_.cursor();
        return ok;
      }
      default: {
        out_.seek(c.at);
        const bool ok =
            writeContainer(*std::get_if<ObjectPtr>(&s), marker::kObject, again, depth, childMax);
        c = out_.cursor();
        return ok;
      }
    }
  }

  // A list held once with no keyed part, written by the loop that met it
  // (at c, with room for kValueRoom bytes), and its elements too; lists
  // among them are written by a call.
  [[gnu::always_inline]] bool writeListHere(const Array& array, std::size_t depth,
                                            std::size_t& childMax, Cursor& c) {
    ++objectCount_;
    const std::size_t count = array.dense.size();
    *c.at = static_cast<char>(marker::kArray);
    c.at = putU29At(c.at + 1, static_cast<std::uint32_t>(count << 1) | 1);
    *c.at++ = 1;  // the end of the (empty) keyed part
    std::size_t elementsMax = 0;
    for (const Value *v = array.dense.data(), *end = v + count; v != end; ++v) {
      out_.reserve(c, kValueRoom);
      if (!writeMember<false>(*v, depth + 1, elementsMax, c)) return false;
    }
    const std::size_t height = elementsMax + 1;
    if (height > kMaxNesting) return fail("nested too deeply");
    childMax = std::max(childMax, height);
    return true;
  }

  // A record's members are contiguous, but the containers they hold are
  // elsewhere: asked for a few members ahead, they are at hand when written,
  // and a list's elements (elsewhere again) a little later, once the list
  // itself has come.
  static constexpr std::size_t kPrefetchAhead = 16;
  static constexpr std::size_t kPrefetchElementsAhead = 8;
  static void prefetchContainer(const Value& value) {
    const auto& s = value.storage();
    if (auto* a = std::get_if<ArrayPtr>(&s)) {
      // The list and its use count just before it.
      __builtin_prefetch(reinterpret_cast<const char*>(a->get()) - sizeof(long));
      __builtin_prefetch(reinterpret_cast<const char*>(a->get()) + sizeof(Array) - 1);
    } else if (auto* o = std::get_if<ObjectPtr>(&s)) {
      __builtin_prefetch(o->get());
    }
  }
  static void prefetchElements(const Value& value) {
    const auto& s = value.storage();
    // An empty list's data is null, which a prefetch ignores.
    if (auto* a = std::get_if<ArrayPtr>(&s); a && *a) __builtin_prefetch((*a)->dense.data());
  }

  // A list or a record behind a pointer: null when there is none.
  template <typename Container>
  [[gnu::noinline]] bool writeContainer(const std::shared_ptr<Container>& pointer,
                                        std::uint8_t kind, bool again, std::size_t depth,
                                        std::size_t& childMax) {
    if (!pointer) {
      put(marker::kNull);
      return true;
    }
    put(kind);
    std::size_t height = 0;
    if (!writeBody(*pointer, again || pointer.use_count() > 1, depth, height)) return false;
    childMax = std::max(childMax, height);
    return true;
  }

  bool writeBody(const Array& array, bool shared, std::size_t depth, std::size_t& height) {
    if (writtenAsReference(&array, shared, height)) return true;
    if (depth > kMaxNesting) return fail("nested too deeply");
    if (objectCount_ > marker::kMaxLength) return fail("too many records for AMF 3");
    std::size_t childMax = 0;
    if (array.dense.size() > marker::kMaxLength) return fail("list too long for AMF 3");
    putU29((static_cast<std::uint32_t>(array.dense.size()) << 1) | 1);
    for (const auto& [key, v] : array.associative) {
      if (key.empty()) return fail("empty key in a list");
      if (!writeString(key) || !writeValueHere(v, depth + 1, childMax)) return false;
    }
    Cursor c = out_.cursor();
    out_.reserve(c, 1);
    *c.at++ = 1;
    for (const Value *v = array.dense.data(), *end = v + array.dense.size(); v != end; ++v) {
      out_.reserve(c, kValueRoom);
      if (!writeMember(*v, depth + 1, childMax, c)) return false;
    }
    out_.seek(c.at);
    return finish(&array, shared, childMax, height);
  }

  // Where each sealed member's value is and which members are dynamic, found
  // in time linear in the members. Usually the sealed members come first, in
  // the order of the names (as decoded); otherwise the members are indexed.
  struct Layout {
    bool sealedInPlace = true;
    std::vector<const Value*> sealedValues;  // when not in place, one per name
    std::vector<bool> isSealed;              // when not in place, one per member
    bool hasDynamic = false;
  };

  Layout layoutOf(const Object& object) {
    Layout layout;
    const auto& members = object.members();
    const auto& names = object.sealedNames;
    layout.sealedInPlace = names.size() <= members.size();
    for (std::size_t i = 0; i < names.size() && layout.sealedInPlace; ++i)
      layout.sealedInPlace = members[i].first == names[i];
    if (layout.sealedInPlace) {
      // Keys are distinct, so no later member repeats a sealed name.
      layout.hasDynamic = members.size() > names.size();
      return layout;
    }
    static const Value kMissing;  // a sealed member the record lacks reads as undefined
    memberIndex_.clear();
    memberIndex_.reserve(members.size());
    memberHashes_.resize(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
      memberHashes_[i] = detail::hashText(members[i].first);
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i + kAhead < members.size()) memberIndex_.prefetch(memberHashes_[i + kAhead]);
      if (memberIndex_.find(members[i].first, memberHashes_[i]) == detail::TextIndex::kAbsent)
        memberIndex_.insert(members[i].first, memberHashes_[i], static_cast<std::uint32_t>(i));
    }
    layout.isSealed.assign(members.size(), false);
    std::size_t sealedMembers = 0;
    layout.sealedValues.reserve(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (j + kAhead < names.size()) memberIndex_.prefetch(nameHashes_[j + kAhead]);
      std::uint32_t at = memberIndex_.find(names[j], nameHashes_[j]);
      if (at == detail::TextIndex::kAbsent) {
        layout.sealedValues.push_back(&kMissing);
        continue;
      }
      layout.sealedValues.push_back(&members[at].second);
      if (!layout.isSealed[at]) {
        layout.isSealed[at] = true;
        ++sealedMembers;
      }
    }
    layout.hasDynamic = sealedMembers < members.size();
    return layout;
  }

  bool writeBody(const Object& object, bool shared, std::size_t depth, std::size_t& height) {
    if (writtenAsReference(&object, shared, height)) return true;
    if (depth > kMaxNesting) return fail("nested too deeply");
    if (objectCount_ > marker::kMaxLength) return fail("too many records for AMF 3");
    const auto& names = object.sealedNames;
    if (names.size() > (0x1FFFFFFFu >> 4)) return fail("too many sealed members for AMF 3");
    std::size_t childMax = 0;
    const auto& members = object.members();

    if (names.empty()) {
      // The usual record: every member dynamic, in place.
      const bool dynamic = object.dynamic || !members.empty();
      if (!writeTraits(object, dynamic)) return false;
      if (dynamic) {
        const auto* member = members.data();
        const std::size_t count = members.size();
        Cursor c = out_.cursor();
        for (std::size_t i = 0; i < count; ++i) {
          if (i + kPrefetchAhead < count) prefetchContainer(member[i + kPrefetchAhead].second);
          if (i + kPrefetchElementsAhead < count)
            prefetchElements(member[i + kPrefetchElementsAhead].second);
          out_.reserve(c, kMemberRoom);
          if (!writeDynamic(member[i], i, depth, childMax, c)) return false;
        }
        out_.reserve(c, 1);
        *c.at++ = 1;
        out_.seek(c.at);
      }
      return finish(&object, shared, childMax, height);
    }

    // Each sealed name hashed once, for the layout and the traits; both are
    // done before a nested record reuses these tables.
    nameHashes_.resize(names.size());
    for (std::size_t j = 0; j < names.size(); ++j) nameHashes_[j] = detail::hashText(names[j]);
    const Layout layout = layoutOf(object);
    // Members beyond the sealed ones are kept, so the object is written dynamic.
    const bool dynamic = object.dynamic || layout.hasDynamic;
    if (!writeTraits(object, dynamic)) return false;

    Cursor c = out_.cursor();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Value& v = layout.sealedInPlace ? members[i].second : *layout.sealedValues[i];
      out_.reserve(c, kValueRoom);
      if (!writeMember(v, depth + 1, childMax, c, !layout.sealedInPlace)) return false;
    }
    if (dynamic) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        bool sealed = layout.sealedInPlace ? i < names.size() : layout.isSealed[i];
        if (sealed) continue;
        out_.reserve(c, kMemberRoom);
        if (!writeDynamic(members[i], i, depth, childMax, c)) return false;
      }
      out_.reserve(c, 1);
      *c.at++ = 1;
    }
    out_.seek(c.at);
    return finish(&object, shared, childMax, height);
  }

  // A dynamic member at c, which has room for kMemberRoom bytes.
  [[gnu::always_inline]] bool writeDynamic(const std::pair<std::string, Value>& member,
                                           std::size_t place, std::size_t depth,
                                           std::size_t& childMax, Cursor& c) {
    if (member.first.empty()) return fail("empty key in a record");
    return writeKey(member.first, place, c) && writeMember(member.second, depth + 1, childMax, c);
  }

  // Traits are one kind of record: the class name, the sealed names and
  // whether it is dynamic. A kind met before is written as its number.
  bool writeTraits(const Object& object, bool dynamic) {
    std::uint32_t* plain = nullptr;
    std::uint64_t hash = 0;
    std::uint32_t found = kNoTraits;
    if (object.className.empty() && object.sealedNames.empty()) {
      // The usual record: anonymous, no sealed members.
      plain = &plainTraits_[dynamic ? 1 : 0];
      found = *plain;
    } else {
      hash = traitsHash(object, dynamic);
      for (std::uint32_t i = traitsBucket(hash); i != kNoTraits; i = traits_[i].next)
        if (traits_[i].hash == hash &&
            sameTraits(*traits_[i].first, traits_[i].dynamic, object, dynamic)) {
          found = traits_[i].number;
          break;
        }
    }
    if (found != kNoTraits) {
      putU29((found << 2) | 1);
      return true;
    }
    if (traitsCount_ > (0x1FFFFFFFu >> 2)) return fail("too many kinds of record for AMF 3");
    const std::uint32_t number = traitsCount_++;
    if (plain) {
      *plain = number;
    } else {
      if (traits_.size() >= traitsBuckets_.size()) growTraitsBuckets();
      std::uint32_t& bucket = traitsBuckets_[hash & (traitsBuckets_.size() - 1)];
      traits_.push_back(Traits{hash, &object, dynamic, number, bucket});
      bucket = static_cast<std::uint32_t>(traits_.size() - 1);
    }
    auto header =
        static_cast<std::uint32_t>(object.sealedNames.size() << 4) | 0x3 | (dynamic ? 0x8u : 0u);
    putU29(header);
    if (!writeString(object.className)) return false;
    const auto& names = object.sealedNames;
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (j + kAhead < names.size()) strings_.prefetch(nameHashes_[j + kAhead]);
      std::uint32_t ignored;
      if (!writeString(names[j], -1, ignored, nameHashes_[j])) return false;
    }
    return true;
  }

  std::uint64_t traitsHash(const Object& object, bool dynamic) const {
    std::uint64_t h = detail::hashText(object.className) ^ (dynamic ? 0x5bd1e995u : 0u);
    for (std::size_t j = 0; j < object.sealedNames.size(); ++j)
      h = (h ^ nameHashes_[j]) * 0x100000001B3ull + object.sealedNames[j].size();
    return h ^ object.sealedNames.size();
  }
  static bool sameTraits(const Object& a, bool aDynamic, const Object& b, bool bDynamic) {
    return aDynamic == bDynamic && a.className == b.className && a.sealedNames == b.sealedNames;
  }
  std::uint32_t traitsBucket(std::uint64_t hash) const {
    if (traitsBuckets_.empty()) return kNoTraits;
    return traitsBuckets_[hash & (traitsBuckets_.size() - 1)];
  }
  void growTraitsBuckets() {
    traitsBuckets_.assign(std::max<std::size_t>(16, traitsBuckets_.size() * 2), kNoTraits);
    for (std::uint32_t i = 0; i < traits_.size(); ++i) {
      std::uint32_t& bucket = traitsBuckets_[traits_[i].hash & (traitsBuckets_.size() - 1)];
      traits_[i].next = bucket;
      bucket = i;
    }
  }

  static constexpr std::uint32_t kNoTraits = ~std::uint32_t{0};
  struct Traits {
    std::uint64_t hash;
    const Object* first;  // the record that brought these traits; lives as long as the encoding
    bool dynamic;
    std::uint32_t number;
    std::uint32_t next;  // the next kind in the same bucket
  };

  // A key and its number in the text table; the view stays valid as the
  // record outlives the encoding.
  struct KeyGuess {
    KeyGuess() = default;
    KeyGuess(std::string_view key, std::uint32_t n) : text(key), number(n) {
      if (!key.empty() && key.size() <= 16) detail::shortWords(key.data(), key.size(), first, last);
    }
    // Compares the words kept here with the key's, without reading the
    // last record again.
    [[gnu::always_inline]] bool matches(const std::string& key) const {
      const std::size_t n = key.size();
      if (n != text.size()) return false;
      if (n > 16) [[unlikely]]
        return std::memcmp(key.data(), text.data(), n) == 0;
      std::uint64_t a, b;
      detail::shortWords(key.data(), n, a, b);
      return ((a ^ first) | (b ^ last)) == 0;
    }
    std::string_view text;  // empty: no guess
    std::uint64_t first = 0, last = 0;
    std::uint32_t number = 0;
  };
  static constexpr std::size_t kMaxGuesses = 4096;

  Output out_;
  std::string error_;
  std::vector<KeyGuess> keyGuesses_;
  std::size_t guessCount_ = 0;  // keyGuesses_.size(), kept at hand
  detail::TextIndex strings_;
  std::uint32_t stringCount_ = 0;
  ContainerIndex containers_;
  std::uint32_t objectCount_ = 0;
  std::uint32_t plainTraits_[2] = {kNoTraits, kNoTraits};
  std::vector<Traits> traits_;
  std::vector<std::uint32_t> traitsBuckets_;
  std::uint32_t traitsCount_ = 0;
  // For a record with sealed names: each name's hash, and where not in place,
  // each member key's; how far ahead look-ups ask for memory.
  std::vector<std::uint64_t> nameHashes_;
  std::vector<std::uint64_t> memberHashes_;
  static constexpr std::size_t kAhead = 16;
  detail::TextIndex memberIndex_;
};

template <typename T>
bool run(const T& subject, std::string& out, std::string& error) {
  try {
    {
      Encoder encoder(out);
      if (encoder.top(subject)) return true;
      error = encoder.error();
      encoder.discard();
    }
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
