#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace amf3::detail {

// A hash of a text for the codec's tables. Long texts (the pictures run to
// megabytes) are hashed by their length and both ends only; equality is still
// checked in full.
inline std::uint64_t hashText(std::string_view s) {
  auto load8 = [](const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  };
  auto mix = [](std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x9E3779B97F4A7C15ull; };
  const char* p = s.data();
  const std::size_t n = s.size();
  std::uint64_t h = (n + 1) * 0xD6E8FEB86659FD93ull;
  if (n < 8) {
    // Whole loads only: a byte-wise copy into a word stalls the load after it.
    std::uint64_t v = 0;
    if (n >= 4) {
      std::uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      v = (std::uint64_t{first} << 32) | last;
    } else if (n > 0) {
      v = (std::uint64_t{static_cast<std::uint8_t>(p[0])} << 16) |
          (std::uint64_t{static_cast<std::uint8_t>(p[n / 2])} << 8) |
          static_cast<std::uint8_t>(p[n - 1]);
    }
    h = mix(h, v);
  } else {
    constexpr std::size_t kSampled = 64;
    const bool whole = n <= 2 * kSampled;
    for (std::size_t i = 0; i + 8 <= (whole ? n : kSampled); i += 8) h = mix(h, load8(p + i));
    if (!whole)
      for (std::size_t i = n - kSampled; i < n; i += 8) h = mix(h, load8(p + i));
    h = mix(h, load8(p + n - 8));
  }
  // Spreads every bit over the low ones, which pick the slot.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

// The bytes of a text of 1 to 16 bytes as two words: texts of one length
// with equal words are equal (the loads overlap to cover every byte).
[[gnu::always_inline]] inline void shortWords(const char* p, std::size_t n, std::uint64_t& first,
                                              std::uint64_t& last) {
  if (n >= 8) {
    std::memcpy(&first, p, 8);
    std::memcpy(&last, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    first = a;
    last = b;
  } else {
    first = static_cast<std::uint8_t>(p[0]) | (static_cast<std::uint8_t>(p[n / 2]) << 8) |
            (static_cast<std::uint8_t>(p[n - 1]) << 16);
    last = 0;
  }
}

// Equality of two texts, without a call for short ones (most keys and
// values of a record).
inline bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n - 1 < 16) {
    std::uint64_t a1, a2, b1, b2;
    shortWords(a.data(), n, a1, a2);
    shortWords(b.data(), n, b1, b2);
    return ((a1 ^ b1) | (a2 ^ b2)) == 0;
  }
  return n == 0 || std::memcmp(a.data(), b.data(), n) == 0;
}

// Texts to numbers, open addressing in one flat array. The texts are views
// into strings: what they point into must outlive the index. Clearing costs
// nothing however large the index grew.
class TextIndex {
 public:
  static constexpr std::uint32_t kAbsent = ~std::uint32_t{0};

  void clear() {
    used_ = 0;
    if (++generation_ == 0) {  // wrapped: forget every slot for real
      for (auto& slot : slots_) slot.generation = 0;
      generation_ = 1;
    }
  }
  void reserve(std::size_t count) {
    std::size_t want = 16;
    while (want < count * 2) want <<= 1;
    if (want > slots_.size()) rehash(want);
  }
  std::size_t size() const { return used_; }

  // The number stored under text, or kAbsent.
  std::uint32_t find(std::string_view text) const { return find(text, hashText(text)); }
  std::uint32_t find(std::string_view text, std::uint64_t hash) const {
    if (slots_.empty()) return kAbsent;
    for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.generation != generation_) return kAbsent;
      if (slot.hash == hash && sameText(slot.text, text)) return slot.number;
    }
  }
  // Asks for the slot that hash leads to ahead of a look-up, so that a run of
  // look-ups in a large index waits for memory once rather than each time.
  void prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask()]);
  }
  // Stores number under text, which must not be stored yet.
  void insert(std::string_view text, std::uint64_t hash, std::uint32_t number) {
    if ((used_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    place(Slot{hash, text, number, generation_});
    ++used_;
  }
  // Stores number under text unless it is there; returns the number stored.
  std::uint32_t findOrInsert(std::string_view text, std::uint32_t number) {
    std::uint64_t hash = hashText(text);
    std::uint32_t found = find(text, hash);
    if (found != kAbsent) return found;
    insert(text, hash, number);
    return number;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::string_view text;
    std::uint32_t number = 0;
    std::uint32_t generation = 0;  // the slot is in use while this is the index's
  };
  std::size_t mask() const { return slots_.size() - 1; }
  void place(const Slot& entry) {
    std::size_t i = entry.hash & mask();
    while (slots_[i].generation == generation_) i = (i + 1) & mask();
    slots_[i] = entry;
  }
  void rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.generation == generation_) place(slot);
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::uint32_t generation_ = 1;
};

}  // namespace amf3::detail
