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

// The output: written through raw pointers into the caller's string, whose
// present size is used as room before it grows; cut to length at the end.
class Output {
 public:
  explicit Output(std::string& out)
      : out_(out), begin_(out.data()), cur_(begin_), end_(begin_ + out.size()) {}
  ~Output() { out_.resize(static_cast<std::size_t>(cur_ - begin_)); }

  // Room for n more bytes. Only what is written is asked for, so that a
  // reused string of the right size never grows.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) [[unlikely]]
      grow(n);
    return cur_;
  }
  void advance(std::size_t n) { cur_ += n; }
  [[gnu::always_inline]] void put(std::uint8_t byte) {
    *room(1) = static_cast<char>(byte);
    ++cur_;
  }
  // An optional marker byte (marker < 0: none) and a U29; the usual short
  // ones without a call.
  [[gnu::always_inline]] void putU29(std::uint32_t v, int marker = -1) {
    v &= 0x1FFFFFFF;
    if (v < 0x4000 && end_ - cur_ >= 3) [[likely]] {
      if (marker >= 0) *cur_++ = static_cast<char>(marker);
      if (v < 0x80) {
        *cur_++ = static_cast<char>(v);
      } else {
        cur_[0] = static_cast<char>((v >> 7) | 0x80);
        cur_[1] = static_cast<char>(v & 0x7F);
        cur_ += 2;
      }
      return;
    }
    putLongU29(v, marker);
  }
  [[gnu::noinline]] void putLongU29(std::uint32_t v, int marker) {
    const std::size_t length = v < 0x80 ? 1 : v < 0x4000 ? 2 : v < 0x200000 ? 3 : 4;
    char* p = room(length + (marker >= 0));
    if (marker >= 0) *p++ = static_cast<char>(marker);
    switch (length) {
      case 1:
        p[0] = static_cast<char>(v);
        break;
      case 2:
        p[0] = static_cast<char>((v >> 7) | 0x80);
        p[1] = static_cast<char>(v & 0x7F);
        break;
      case 3:
        p[0] = static_cast<char>((v >> 14) | 0x80);
        p[1] = static_cast<char>(((v >> 7) & 0x7F) | 0x80);
        p[2] = static_cast<char>(v & 0x7F);
        break;
      default:
        p[0] = static_cast<char>((v >> 22) | 0x80);
        p[1] = static_cast<char>(((v >> 15) & 0x7F) | 0x80);
        p[2] = static_cast<char>(((v >> 8) & 0x7F) | 0x80);
        p[3] = static_cast<char>(v & 0xFF);
    }
    cur_ = p + length;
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
  char* begin_;
  char* cur_;
  char* end_;
};

// Equality of two texts of equal length, without a call for short ones.
inline bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n >= 8 && n <= 16) {
    std::uint64_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 8);
    std::memcpy(&b1, b.data(), 8);
    std::memcpy(&a2, a.data() + n - 8, 8);
    std::memcpy(&b2, b.data() + n - 8, 8);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  if (n >= 4 && n < 8) {
    std::uint32_t a1, a2, b1, b2;
    std::memcpy(&a1, a.data(), 4);
    std::memcpy(&b1, b.data(), 4);
    std::memcpy(&a2, a.data() + n - 4, 4);
    std::memcpy(&b2, b.data() + n - 4, 4);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  return a == b;
}

class Encoder {
 public:
  explicit Encoder(std::string& out) : out_(out) {}

  bool top(const Value& value) {
    std::size_t height;
    return writeValue(value, 1, height);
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

  void writeDouble(double d) {
    auto bits = std::bit_cast<std::uint64_t>(d);
    char* bytes = out_.room(9);
    bytes[0] = static_cast<char>(marker::kDouble);
    for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
    out_.advance(9);
  }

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

  // A dynamic member's key. Records of one kind repeat their keys in the same
  // order, so the key at the same place in the last record is tried first.
  [[gnu::always_inline]] bool writeKey(std::string_view key, std::size_t place) {
    if (place < guessCount_) {
      const KeyGuess& guess = keyGuesses_[place];
      if (sameText(guess.text, key)) {
        putU29(guess.number << 1);
        return true;
      }
    }
    return writeNewKey(key, place);
  }
  [[gnu::noinline]] bool writeNewKey(std::string_view key, std::size_t place) {
    if (place >= guessCount_ && place < kMaxGuesses) {
      keyGuesses_.resize(place + 1);
      guessCount_ = place + 1;
    }
    std::uint32_t number;
    if (!writeString(key, -1, number)) return false;
    if (place < guessCount_ && number != detail::TextIndex::kAbsent)
      keyGuesses_[place] = KeyGuess{key, number};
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

  // `again`: the same member may be written once more (a sealed name given
  // twice), so a container is numbered even if this pointer is its only one.
  bool writeValue(const Value& value, std::size_t depth, std::size_t& height, bool again = false) {
    height = 0;
    return writeMember(value, depth, height, again);
  }

  // A value inside a container (or the top one): scalars are written here,
  // without a call, and a container's height raises childMax.
  [[gnu::always_inline]] bool writeMember(const Value& value, std::size_t depth,
                                          std::size_t& childMax, bool again = false) {
    const auto& s = value.storage();
    switch (s.index()) {
      case 0:
        put(marker::kUndefined);
        return true;
      case 1:
        put(marker::kNull);
        return true;
      case 2:
        put(*std::get_if<bool>(&s) ? marker::kTrue : marker::kFalse);
        return true;
      case 3: {
        std::int64_t i = *std::get_if<std::int64_t>(&s);
        if (i >= marker::kIntegerMin && i <= marker::kIntegerMax)
          putU29(static_cast<std::uint32_t>(i), marker::kInteger);
        else
          writeDouble(static_cast<double>(i));
        return true;
      }
      case 4:
        writeDouble(*std::get_if<double>(&s));
        return true;
      case 5:
        return writeString(*std::get_if<std::string>(&s), marker::kString);
      case 6:
        return writeContainer(*std::get_if<ArrayPtr>(&s), marker::kArray, again, depth, childMax);
      default:
        return writeContainer(*std::get_if<ObjectPtr>(&s), marker::kObject, again, depth, childMax);
    }
  }

  // A record's members are contiguous, but the containers they hold are
  // elsewhere: asked for a few members ahead, they are at hand when written.
  static constexpr std::size_t kPrefetchAhead = 4;
  static void prefetchContainer(const Value& value) {
    const auto& s = value.storage();
    if (auto* a = std::get_if<ArrayPtr>(&s))
      __builtin_prefetch(a->get());
    else if (auto* o = std::get_if<ObjectPtr>(&s))
      __builtin_prefetch(o->get());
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
      if (!writeString(key) || !writeMember(v, depth + 1, childMax)) return false;
    }
    put(1);
    for (const Value& v : array.dense)
      if (!writeMember(v, depth + 1, childMax)) return false;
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
        const std::size_t count = members.size();
        for (std::size_t i = 0; i < count; ++i) {
          if (i + kPrefetchAhead < count) prefetchContainer(members[i + kPrefetchAhead].second);
          if (!writeDynamic(members[i], i, depth, childMax)) return false;
        }
        put(1);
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

    for (std::size_t i = 0; i < names.size(); ++i) {
      const Value& v = layout.sealedInPlace ? members[i].second : *layout.sealedValues[i];
      if (!writeMember(v, depth + 1, childMax, !layout.sealedInPlace)) return false;
    }
    if (dynamic) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        bool sealed = layout.sealedInPlace ? i < names.size() : layout.isSealed[i];
        if (!sealed && !writeDynamic(members[i], i, depth, childMax)) return false;
      }
      put(1);
    }
    return finish(&object, shared, childMax, height);
  }

  [[gnu::always_inline]] bool writeDynamic(const std::pair<std::string, Value>& member,
                                           std::size_t place, std::size_t depth,
                                           std::size_t& childMax) {
    if (member.first.empty()) return fail("empty key in a record");
    return writeKey(member.first, place) && writeMember(member.second, depth + 1, childMax);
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
    std::string_view text;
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
