// Input that must be refused cleanly: never a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "amf3/decoder.h"
#include "amf3/graph.h"
#include "tests/amf3/hex.h"

namespace amf3 {
namespace {

using test::hex;

// Writes the high bits first, with 0x80 set on each byte that has another after it. 20001 becomes
// 81 9C 21. v must stay below 2^29, the most four bytes can hold.
void appendU29(std::string& out, std::uint32_t v) {
  if (v < 0x80) {
    out.push_back(static_cast<char>(v));
  } else if (v < 0x4000) {
    out.push_back(static_cast<char>((v >> 7) | 0x80));
    out.push_back(static_cast<char>(v & 0x7F));
  } else if (v < 0x200000) {
    out.push_back(static_cast<char>((v >> 14) | 0x80));
    out.push_back(static_cast<char>(((v >> 7) & 0x7F) | 0x80));
    out.push_back(static_cast<char>(v & 0x7F));
  } else {
    // The fourth byte carries a full 8 bits, so the shifts are 22, 15 and 8 instead of multiples
    // of 7.
    out.push_back(static_cast<char>((v >> 22) | 0x80));
    out.push_back(static_cast<char>(((v >> 15) & 0x7F) | 0x80));
    out.push_back(static_cast<char>(((v >> 8) & 0x7F) | 0x80));
    out.push_back(static_cast<char>(v & 0xFF));
  }
}

// Arrays have no end marker, so the headers simply follow one another and a single null fills the
// innermost. Each level costs three bytes.
std::string nestedArrays(std::size_t levels) {
  std::string out;
  out.reserve(levels * 3 + 1);
  for (std::size_t i = 0; i < levels; ++i) out += hex("09 03 01");  // one element, no keys
  out += hex("01");
  return out;
}

// A flat list whose element k holds element k - 1 by reference: shallow to
// read, but a chain of `length` records for whoever frees or walks it.
std::string referenceChain(std::uint32_t length) {
  // The outer list takes table index 0, so element k gets index k. Element 2 is 09 03 01 09 02, a
  // list holding a reference to index 1. The last element is length levels high, and the outer
  // list adds one more.
  std::string out = hex("09");
  appendU29(out, (length << 1) | 1);
  out += hex("01 09 01 01");  // element 1 (table index 1): an empty list
  for (std::uint32_t k = 2; k <= length; ++k) {
    out += hex("09 03 01 09");
    appendU29(out, (k - 1) << 1);  // element k - 1 sits at table index k - 1
  }
  return out;
}

// One 10,000-byte text and 60,000 references to it: 120 kB that would copy out
// to 600 MB.
std::string stringReferenceBomb() {
  std::string out = hex("09");
  // The count covers the text itself and its 60,000 references; (60001 << 1) | 1 = 120003 is
  // written 87 A9 43.
  appendU29(out, (60001 << 1) | 1);
  out += hex("01 06");
  appendU29(out, (10000 << 1) | 1);
  out += std::string(10000, 'x');
  for (int i = 0; i < 60000; ++i) out += hex("06 00");
  return out;
}

struct Hostile {
  const char* name;
  std::string bytes;
  const char* error;  // part of the message
};

// Claimed sizes must be checked against the bytes that remain before room is made for them. 06 09
// 61 claims 9 >> 1 = 4 bytes and has one; 0A FF FF FF F3 claims 33,554,431 sealed members.
// References must point to entries already read: in 09 03 01 09 02 only the outer list, index 0,
// exists when index 1 is asked for.
std::vector<Hostile> hostileInputs() {
  return {
      {"empty input", "", "end of data"},
      {"truncated integer", hex("04 81"), "end of data"},
      {"truncated double", hex("05 3F E0 00"), "end of data"},
      {"truncated string", hex("06 09 61"), "beyond the end"},
      {"largest string length claimed", hex("06 FF FF FF FF 61 62"), "beyond the end"},
      {"string reference with an empty table", hex("06 00"), "string reference"},
      {"string reference beyond the table", hex("09 05 01 06 03 61 06 02"), "string reference"},
      {"object reference with an empty table", hex("0A 00"), "object reference"},
      {"forward object reference", hex("09 03 01 09 02"), "object reference"},
      {"traits reference with no traits", hex("0A 01"), "traits reference"},
      {"externalizable traits", hex("0A 07 01"), "externalizable"},
      {"array count beyond the data", hex("09 FF FF FF FF 01"), "beyond the end"},
      {"sealed member count beyond the data", hex("0A FF FF FF F3 01"), "beyond the end"},
      {"object without its closing key", hex("0A 0B 01 03 61 04 01"), "end of data"},
      {"array without its elements", hex("09 07 01 04 01"), "end of data"},
      {"trailing bytes", hex("01 01"), "trailing"},
      {"xml document", hex("07 01"), "unsupported"},
      {"date", hex("08 01 00 00 00 00 00 00 00 00"), "unsupported"},
      {"xml", hex("0B 01"), "unsupported"},
      {"byte array", hex("0C 03 00"), "unsupported"},
      {"vector of int", hex("0D 01 00"), "unsupported"},
      {"vector of uint", hex("0E 01 00"), "unsupported"},
      {"vector of double", hex("0F 01 00"), "unsupported"},
      {"vector of object", hex("10 01 00 01"), "unsupported"},
      {"dictionary", hex("11 01 00"), "unsupported"},
      {"unknown marker", hex("12"), "unknown marker"},
      {"unknown marker inside a record", hex("0A 0B 01 03 61 FF"), "unknown marker"},
      {"a million nested arrays", nestedArrays(1'000'000), "nested too deeply"},
      {"257 nested arrays", nestedArrays(kMaxNesting + 1), "nested too deeply"},
      {"reference chain longer than the nesting cap", referenceChain(kMaxNesting + 10),
       "nested too deeply"},
      {"string reference bomb", stringReferenceBomb(), "too large"},
  };
}

TEST(Amf3HostileInput, EachIsRefusedWithAnError) {
  for (const Hostile& h : hostileInputs()) {
    SCOPED_TRACE(h.name);
    DecodeResult r = decode(h.bytes);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(h.error), std::string::npos) << r.error;
    // A failed decode must not hand out the part it had already read.
    EXPECT_TRUE(r.value.isUndefined());
    // The offset may equal the size, for input that ends too early.
    EXPECT_LE(r.errorOffset, h.bytes.size());
  }
}

TEST(Amf3HostileInput, EveryPrefixOfAValidRecordIsRefused) {
  // "a" is a list with the key "k", the number 128 and the text "ab", so the cuts fall inside
  // keys, lengths, numbers and text. 0A 00 makes "b" the record itself.
  std::string whole = hex("0A 0B 01 03 61 09 05 03 6B 01 01 04 81 00 06 05 61 62 03 62 0A 00 01");
  DecodeResult full = decode(whole);  // {"a": [..], "b": <itself>}
  ASSERT_TRUE(full.ok()) << full.error;
  // The record holds itself through "b", and such a ring does not come apart just because the
  // result goes out of scope.
  dismantle(full.value);
  // n stops one short of the full size. Even the longest prefix lacks the empty key that closes
  // the record.
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(decode(std::string_view(whole).substr(0, n)).ok()) << n;
}

TEST(Amf3HostileInput, NestingUpToTheCapIsRead) {
  // Both inputs sit exactly at the cap: the chain is one shorter because its outer list counts as
  // a level.
  EXPECT_TRUE(decode(nestedArrays(kMaxNesting)).ok());
  EXPECT_TRUE(decode(referenceChain(kMaxNesting - 1)).ok());
}

}  // namespace
}  // namespace amf3
