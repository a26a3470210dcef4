// Byte-exact encodings worked out by hand from the AMF 3 format, checked in
// both directions.
#include <gtest/gtest.h>

#include <functional>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "amf3/json.h"
#include "tests/amf3/hex.h"

namespace amf3 {
namespace {

using test::hex;
using test::toHex;

// make is a function, so the value is built when the test runs and not with the static table. A
// null decodedJson means the decoded value must give the same JSON as the one made.
struct Fixture {
  const char* name;
  std::function<Value()> make;
  const char* bytes;
  const char* decodedJson = nullptr;  // when decoding does not give back the same value
};

// Both names are sealed and dynamic is off, so the traits come out as 23: two sealed members
// shifted left by 4, plus low bits 011 for inline traits.
ObjectPtr sealedPoint(std::int64_t x, std::int64_t y) {
  auto p = makeObject();
  p->className = "P";
  p->sealedNames = {"x", "y"};
  p->dynamic = false;
  p->set("x", x);
  p->set("y", y);
  return p;
}

// A length, count or table index shares its number with a low flag bit. In 06 05 the 5 is (2 << 1)
// | 1, two bytes of text inline; in 06 00 the clear bit makes it a reference to entry 0. Integers
// stay integers from -2^28 to 2^28-1 and become doubles outside that range, which is why those two
// rows need a decodedJson.
const Fixture kFixtures[] = {
    {"undefined", [] { return Value{}; }, "00"},
    {"null", [] { return Value{Null{}}; }, "01"},
    {"false", [] { return Value{false}; }, "02"},
    {"true", [] { return Value{true}; }, "03"},
    // U29: 7 bits a byte with a continuation bit, the fourth byte carries 8 bits.
    {"int 0", [] { return Value{0}; }, "04 00"},
    {"int 127", [] { return Value{127}; }, "04 7F"},
    {"int 128", [] { return Value{128}; }, "04 81 00"},
    {"int 16383", [] { return Value{16383}; }, "04 FF 7F"},
    {"int 16384", [] { return Value{16384}; }, "04 81 80 00"},
    {"int 2097151", [] { return Value{2097151}; }, "04 FF FF 7F"},
    {"int 2097152", [] { return Value{2097152}; }, "04 80 C0 80 00"},
    {"int 2^28-1", [] { return Value{(1 << 28) - 1}; }, "04 BF FF FF FF"},
    {"int -1", [] { return Value{-1}; }, "04 FF FF FF FF"},
    {"int -2^28", [] { return Value{-(1 << 28)}; }, "04 C0 80 80 00"},
    {"int 2^28 becomes a double", [] { return Value{std::int64_t{1} << 28}; },
     "05 41 B0 00 00 00 00 00 00", "268435456.0"},
    {"int -2^28-1 becomes a double", [] { return Value{-(std::int64_t{1} << 28) - 1}; },
     "05 C1 B0 00 00 01 00 00 00", "-268435457.0"},
    {"double 0.5", [] { return Value{0.5}; }, "05 3F E0 00 00 00 00 00 00"},
    {"double 86401", [] { return Value{86401.0}; }, "05 40 F5 18 10 00 00 00 00"},
    {"double -1.5", [] { return Value{-1.5}; }, "05 BF F8 00 00 00 00 00 00"},
    {"empty string", [] { return Value{""}; }, "06 01"},
    {"string", [] { return Value{"abc"}; }, "06 07 61 62 63"},
    // Second "ab" is string reference 0; the empty string is never referenced.
    {"string references",
     [] {
       return Value{makeArray({"ab", "ab", "", ""})};
     },
     "09 09 01 06 05 61 62 06 00 06 01 06 01"},
    // Keys share the table with values.
    {"key then value reference",
     [] {
       // Key "ab" enters the string table as entry 0, so the equal value is just 06 00. The last
       // 01 is the empty key that ends the members.
       auto o = makeObject();
       o->set("ab", "ab");
       return Value{o};
     },
     "0A 0B 01 05 61 62 06 00 01"},
    {"dense and associative array",
     [] {
       // The dense count comes first (05 for two), then the keyed pairs up to an empty key, and
       // only then the dense elements.
       auto a = makeArray({1, true});
       a->associative.emplace_back("k", Null{});
       return Value{a};
     },
     "09 05 03 6B 01 01 04 01 03"},
    {"anonymous dynamic object",
     [] {
       auto o = makeObject();
       o->set("a", 1);
       return Value{o};
     },
     "0A 0B 01 03 61 04 01 01"},
    {"sealed traits", [] { return Value{sealedPoint(1, 2)}; },
     "0A 23 03 50 03 78 03 79 04 01 04 02"},
    // Second point refers to traits 0; "P", "x", "y" are not written again.
    {"traits reference",
     [] {
       // The second point starts 0A 01: index 0 shifted left by 2, with low bits 01 for a traits
       // reference. Its two values follow at once.
       return Value{makeArray({sealedPoint(1, 2), sealedPoint(3, 4)})};
     },
     "09 05 01 0A 23 03 50 03 78 03 79 04 01 04 02 0A 01 04 03 04 04"},
    {"sealed and dynamic members",
     [] {
       // The sealed value is written first without a name beside it, since the traits name it; "d"
       // follows as a key and value pair.
       auto o = makeObject();
       o->sealedNames = {"s"};
       o->set("s", true);
       o->set("d", false);
       return Value{o};
     },
     "0A 1B 01 03 73 03 03 64 02 01"},
    // Object table: the outer list is 0, the record 1, the inner list 2.
    {"object and array references",
     [] {
       // References are the table index shifted left by one, so record 1 is met again as 0A 02 and
       // inner list 2 as 09 04.
       auto o = makeObject();
       auto a = makeArray();
       return Value{makeArray({o, a, o, a})};
     },
     "09 09 01 0A 0B 01 01 09 01 01 0A 02 09 04"},
    {"two distinct empty records share traits",
     [] {
       // Equal but separate records must not merge: the second is 0A 01, shared traits with its
       // own empty member list, where 0A 02 would mean the same record.
       return Value{makeArray({makeObject(), makeObject()})};
     },
     "09 05 01 0A 0B 01 01 0A 01 01"},
};

class FixtureTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(FixtureTest, EncodesToTheExactBytesAndDecodesBack) {
  const Fixture& f = GetParam();
  Value value = f.make();
  std::string encoded = encode(value);
  // Passing the expected text through hex and toHex evens out its spacing and keeps a failure
  // readable as hex.
  EXPECT_EQ(toHex(encoded), toHex(hex(f.bytes)));
  DecodeResult decoded = decode(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error;
  EXPECT_EQ(toJson(decoded.value), f.decodedJson ? f.decodedJson : toJson(value));
  // Encoding the decoded value again must give the same bytes, even where an integer came back as
  // a double.
  EXPECT_EQ(toHex(encode(decoded.value)), toHex(encoded));
}

INSTANTIATE_TEST_SUITE_P(Amf3, FixtureTest, ::testing::ValuesIn(kFixtures), [](const auto& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here, so "int -1" becomes int__1.
  // Fixture names must still differ after this replacement, because test names have to be unique.
  for (char c : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(Amf3Fixtures, LongStringLengthTakesTwoBytes) {
  std::string encoded = encode(Value{std::string(200, 'z')});
  // (200 << 1) | 1 = 401 = 0b11_0010001
  EXPECT_EQ(toHex(encoded.substr(0, 3)), "06 83 11");
  // Three bytes of marker and length, then one byte for each character.
  EXPECT_EQ(encoded.size(), 3u + 200u);
}

TEST(Amf3Fixtures, DecodedKindsAndSharing) {
  DecodeResult r = decode(hex("09 09 01 0A 0B 01 01 09 01 01 0A 02 09 04"));
  ASSERT_TRUE(r.ok()) << r.error;
  auto list = r.value.asArray();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->dense.size(), 4u);
  // Pointers are compared, not contents: a reference must give back the very same record or list,
  // not an equal copy.
  EXPECT_EQ(list->dense[0].asObject(), list->dense[2].asObject());
  EXPECT_EQ(list->dense[1].asArray(), list->dense[3].asArray());
  // Two null pointers would pass the comparisons above as well, so the record must be there.
  EXPECT_NE(list->dense[0].asObject(), nullptr);

  // The 29-bit number here is 2^28, which is its sign bit, so it reads as 2^28 - 2^29 = -2^28.
  DecodeResult i = decode(hex("04 C0 80 80 00"));
  ASSERT_TRUE(i.value.isInteger());
  EXPECT_EQ(i.value.asInt(), -(1 << 28));

  DecodeResult p = decode(hex("0A 23 03 50 03 78 03 79 04 01 04 02"));
  auto point = p.value.asObject();
  ASSERT_TRUE(point);
  EXPECT_EQ(point->className, "P");
  EXPECT_EQ(point->sealedNames, (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(point->dynamic);
  EXPECT_EQ(point->value("y").asInt(), 2);
}

TEST(Amf3Fixtures, ObjectStoredTwiceIsWrittenOnceAndReadAsOne) {
  auto shared = makeObject();
  shared->set("saved", "saved");
  auto root = makeObject();
  root->set("Game41", shared);
  root->set("again", shared);
  std::string bytes = encode(*root);
  EXPECT_EQ(bytes.find("saved"), bytes.rfind("saved"));  // key and value: one copy of the text
  DecodeResult r = decode(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  auto back = r.value.asObject();
  EXPECT_EQ(back->value("Game41").asObject(), back->value("again").asObject());
  // A change made through one member must be seen through the other, as it is one record.
  back->value("Game41").asObject()->set("labelname", "zoom3");
  EXPECT_EQ(back->value("again").asObject()->value("labelname").asString(), "zoom3");
}

TEST(Amf3Fixtures, DuplicateKeysKeepTheFirstPlaceAndTheLastValue) {
  // {"a": 1, "b": 2, "a": 3}, the second "a" as string reference 0.
  DecodeResult r = decode(hex("0A 0B 01 03 61 04 01 03 62 04 02 00 04 03 01"));
  ASSERT_TRUE(r.ok()) << r.error;
  auto o = r.value.asObject();
  // Three pairs are read but two members remain: the repeated "a" replaces 1 with 3 and does not
  // move behind "b".
  ASSERT_EQ(o->size(), 2u);
  EXPECT_EQ(o->members()[0].first, "a");
  EXPECT_EQ(o->members()[0].second.asInt(), 3);
  EXPECT_EQ(o->members()[1].first, "b");
}

TEST(Amf3Fixtures, WhatAmf3CannotCarryFailsToEncode) {
  // An empty key marks the end of the members in AMF 3, so a member with that name has no
  // encoding.
  auto emptyKey = makeObject();
  emptyKey->set("", 1);
  EXPECT_FALSE(encodeChecked(Value{emptyKey}).ok());
  // Plain encode has no error to return; a failure shows as an empty string.
  EXPECT_TRUE(encode(Value{emptyKey}).empty());

  auto deep = makeArray();
  ArrayPtr inner = deep;
  // With the outer list counted, the loop leaves kMaxNesting + 1 lists, one more than allowed.
  for (std::size_t i = 1; i < kMaxNesting + 1; ++i) {
    auto next = makeArray();
    inner->dense.push_back(next);
    inner = next;
  }
  EXPECT_FALSE(encodeChecked(Value{deep}).ok());
  deep->dense.clear();
}

// A chain of containers `levels` deep, each holding the next; the last one
// as the case has it.
Value chain(std::size_t levels, const std::function<Value(Value)>& wrap, Value last) {
  Value v = std::move(last);
  // Counting starts at 1 because last is itself a level: three levels wrap it twice.
  for (std::size_t i = 1; i < levels; ++i) v = wrap(std::move(v));
  return v;
}

TEST(Amf3Fixtures, NestingUpToTheCapIsWrittenAndBeyondItRefused) {
  const auto inList = [](Value v) { return Value{makeArray({std::move(v)})}; };
  const auto inListAmongScalars = [](Value v) {
    return Value{makeArray({true, std::move(v), "x", 7})};
  };
  const auto inRecord = [](Value v) {
    auto o = makeObject();
    o->set("a", 1);
    o->set("next", std::move(v));
    return Value{o};
  };
  // The next level hangs from a key here, so depth must be counted through the associative part as
  // well as the dense one.
  const auto inKeyedList = [](Value v) {
    auto a = makeArray({1});
    a->associative.emplace_back("k", std::move(v));
    return Value{a};
  };
  // The test holds this list alongside the chain that ends in it, and both chains of the case end
  // in the same one. The other cases make a new end for each chain.
  const ArrayPtr sharedEnd = makeArray();
  struct Case {
    const char* name;
    std::function<Value(Value)> wrap;
    std::function<Value()> last;
  };
  const Case cases[] = {
      {"lists ending in an empty list", inList, [] { return Value{makeArray()}; }},
      {"lists ending in a list of scalars", inList,
       [] {
         return Value{makeArray({1, "a"})};
       }},
      {"lists among scalars", inListAmongScalars, [] { return Value{makeArray()}; }},
      {"records", inRecord, [] { return Value{makeObject()}; }},
      {"lists with keyed parts", inKeyedList, [] { return Value{makeArray()}; }},
      {"lists ending in a list held twice", inList, [&] { return Value{sharedEnd}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value atCap = chain(kMaxNesting, c.wrap, c.last());
    EncodeResult written = encodeChecked(atCap);
    ASSERT_TRUE(written.ok()) << written.error;
    DecodeResult back = decode(written.bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(encode(back.value), written.bytes);

    // One level more must fail with the exact message and leave no partial bytes behind.
    EncodeResult beyond = encodeChecked(chain(kMaxNesting + 1, c.wrap, c.last()));
    EXPECT_EQ(beyond.error, "nested too deeply");
    EXPECT_TRUE(beyond.bytes.empty());
  }
}

// Nesting is counted along references as a reader counts it: a list met
// again adds its own height where it is met.
TEST(Amf3Fixtures, NestingCountsTheHeightOfAListMetAgain) {
  const auto inList = [](Value v) { return Value{makeArray({std::move(v)})}; };
  // tall has kMaxNesting - 1 levels. Side by side under one list it reaches exactly the cap. In
  // metDeeper its second meeting lies one list further down, for kMaxNesting + 1 levels, and must
  // be refused although only a reference would be written there.
  const ArrayPtr tall = chain(kMaxNesting - 1, inList, Value{makeArray()}).asArray();
  // Each outer list is held by nothing but the value made here.
  const Value sideBySide{makeArray({Value{tall}, Value{tall}})};
  const Value metDeeper{makeArray({Value{tall}, Value{makeArray({Value{tall}})}})};
  EncodeResult ok = encodeChecked(sideBySide);
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_TRUE(decode(ok.bytes).ok());
  EncodeResult refused = encodeChecked(metDeeper);
  EXPECT_EQ(refused.error, "nested too deeply");
}

// The saver encodes again and again into one buffer: whatever it held before
// (a longer encoding, a shorter one, nothing but its memory), the bytes are
// those of a fresh encoding.
TEST(Amf3Fixtures, EncodingIntoAReusedBufferGivesTheSameBytes) {
  auto small = makeObject();
  small->set("a", 1);
  auto large = makeObject();
  // Slots mix fresh keys and numbers with texts that repeat (n % 7 gives i0 to i6), so table
  // references are part of the comparison too.
  for (int n = 0; n < 2000; ++n) {
    auto slot = makeObject();
    slot->set("inven", makeArray({true, n, std::string("i") + std::to_string(n % 7)}));
    slot->set("empty", makeArray());
    slot->set("time", 0.5 * n);
    large->set(std::string("Game") + std::to_string(n), slot);
  }
  const std::string smallBytes = encode(*small);
  const std::string largeBytes = encode(*large);
  ASSERT_GT(largeBytes.size(), 4096u);

  std::string buffer, error;
  // The order covers a buffer that must grow, one already the right size, one too long, and one
  // that grows again after a shorter result.
  for (const Object* record : {small.get(), large.get(), large.get(), small.get(), large.get()}) {
    ASSERT_TRUE(encodeInto(*record, buffer, error)) << error;
    EXPECT_EQ(buffer, record == small.get() ? smallBytes : largeBytes);
  }
  buffer.clear();  // its memory kept, its size gone
  ASSERT_TRUE(encodeInto(*large, buffer, error)) << error;
  EXPECT_EQ(buffer, largeBytes);
  // Filling with x makes any byte left over from before show up in the comparison.
  buffer.assign(largeBytes.size() - 1, 'x');  // one byte short of the room needed
  ASSERT_TRUE(encodeInto(*large, buffer, error)) << error;
  EXPECT_EQ(buffer, largeBytes);
}

TEST(Amf3Fixtures, NonDynamicRecordWithExtraMembersIsWrittenDynamic) {
  auto p = sealedPoint(1, 2);
  // "z" is not among the sealed names, and traits that are not dynamic leave no room for it. The
  // record must therefore be written as dynamic, or the member would be lost.
  p->set("z", 3);
  DecodeResult r = decode(encode(Value{p}));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.value.asObject()->dynamic);
  EXPECT_EQ(r.value.asObject()->value("z").asInt(), 3);
}

}  // namespace
}  // namespace amf3
