// Whatever the decoder reads, the encoder writes back: a save that was read is
// never one that cannot be saved again.
#include <gtest/gtest.h>

#include <string>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "amf3/graph.h"
#include "tests/amf3/hex.h"

namespace amf3 {
namespace {

using test::hex;
using test::toHex;

std::string inlineText(const std::string& text) {
  std::string out(1, static_cast<char>(text.size() * 2 + 1));
  out += text;
  return out;
}

// Built by appending (gcc 12 warns falsely on "m" + to_string).
std::string memberName(int n) {
  std::string name("m");
  name += std::to_string(n);
  return name;
}

// {"Game41": P, "Game41": <Q>} with P = {"next": Q, "inven1": <lists>} and
// Q = {"up": <P>}. Read in this order the nesting is 1 + P's, with Q inside P;
// the repeated key leaves Q first in the record, so writing it enters the
// cycle from Q's side and P's lists sit one level deeper. With 254 lists the
// record reads at 256, the cap, and would write at 257.
std::string repeatedKeyEntersTheCycleFromTheOtherSide(int lists) {
  std::string chain;
  for (int i = 1; i < lists; ++i) chain += hex("09 03 01");  // a list of one list
  chain += hex("09 01 01");                                  // the empty list
  return hex("0A 0B 01") + inlineText("Game41") + hex("0A 01") + inlineText("next") + hex("0A 01") +
         inlineText("up") + hex("0A 02 01") + inlineText("inven1") + chain + hex("01 00 0A 04 01");
}

TEST(Amf3RoundTrip, RecordThatCouldNotBeWrittenBackIsRefused) {
  std::string bytes = repeatedKeyEntersTheCycleFromTheOtherSide(254);
  ASSERT_EQ(bytes.size(), 799u);
  DecodeResult r = decode(bytes);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("cannot be written back"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
  EXPECT_TRUE(r.value.isUndefined());
}

TEST(Amf3RoundTrip, RecordWithARepeatedKeyThatFitsIsReadAndWrittenBack) {
  DecodeResult r = decode(repeatedKeyEntersTheCycleFromTheOtherSide(253));
  ASSERT_TRUE(r.ok()) << r.error;
  auto top = r.value.asObject();
  ASSERT_EQ(top->size(), 1u);
  auto q = top->value("Game41").asObject();
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->has("up"));
  EncodeResult again = encodeChecked(r.value);
  ASSERT_TRUE(again.ok()) << again.error;
  DecodeResult back = decode(again.bytes);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(sameGraph(r.value, back.value));
  dismantle(r.value);
  dismantle(back.value);
}

TEST(Amf3RoundTrip, SealedNameGivenTwiceWritesItsRecordOnceAndThenAReference) {
  auto inner = makeObject();
  auto record = makeObject();
  record->sealedNames = {"a", "a"};
  record->set("a", inner);
  inner.reset();  // the member holds the only pointer to it
  std::string bytes = encode(Value{record});
  EXPECT_EQ(toHex(bytes), "0A 2B 01 03 61 00 0A 0B 01 01 0A 02 01");
  DecodeResult back = decode(bytes);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(toHex(encode(back.value)), toHex(bytes));
}

// A hundred thousand sealed members, their values in the order of the names
// or scattered: each name is written with its own value, and the reading
// writes back the same bytes.
TEST(Amf3RoundTrip, ManySealedMembersInAnyOrder) {
  constexpr int kCount = 100'000;
  for (bool scattered : {false, true}) {
    SCOPED_TRACE(scattered ? "scattered" : "in order");
    auto wide = makeObject();
    wide->dynamic = false;
    std::vector<std::pair<std::string, Value>> members;
    for (int n = 0; n < kCount; ++n) {
      wide->sealedNames.push_back(memberName(n));
      int k = scattered ? static_cast<int>((std::int64_t{n} * 7919) % kCount) : n;
      members.emplace_back(memberName(k), k);
    }
    members.emplace_back("extra", true);  // not sealed: the record is written dynamic
    wide->setMembers(std::move(members));

    std::string bytes = encode(Value{wide});
    ASSERT_FALSE(bytes.empty());
    DecodeResult back = decode(bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    auto read = back.value.asObject();
    EXPECT_TRUE(read->dynamic);
    ASSERT_EQ(read->size(), static_cast<std::size_t>(kCount) + 1);
    for (int n = 0; n < kCount; ++n) {
      ASSERT_EQ(read->members()[static_cast<std::size_t>(n)].first, memberName(n));
      ASSERT_EQ(read->members()[static_cast<std::size_t>(n)].second.asInt(-1), n);
    }
    EXPECT_TRUE(read->value("extra").asBool());
    EXPECT_EQ(encode(back.value), bytes);
  }
}

TEST(Amf3SameGraph, TellsSharingAndCyclesApart) {
  auto shared = makeObject();
  Value twice{makeArray({shared, shared})};
  Value copies{makeArray({makeObject(), makeObject()})};
  EXPECT_TRUE(sameGraph(twice, twice));
  EXPECT_FALSE(sameGraph(twice, copies));
  EXPECT_FALSE(sameGraph(copies, twice));

  auto a = makeArray();
  a->dense.push_back(a);
  auto b = makeArray();
  b->dense.push_back(makeArray());
  EXPECT_FALSE(sameGraph(Value{a}, Value{b}));
  EXPECT_TRUE(sameGraph(Value{1.5}, Value{1.5}));
  EXPECT_FALSE(sameGraph(Value{1}, Value{1.0}));
  a->dense.clear();
}

}  // namespace
}  // namespace amf3
