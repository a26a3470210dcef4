// Reference cycles: legal in AMF 3, read as one shared record, printed finitely.
#include <gtest/gtest.h>

#include <thread>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "amf3/graph.h"
#include "amf3/json.h"
#include "tests/amf3/hex.h"

namespace amf3 {
namespace {

using test::hex;
using test::toHex;

// A text written as a sealed member's value is referenced by a later equal
// text: the text table must point into the record itself (a temporary copy
// would leave it pointing at freed memory, found by fuzzing).
TEST(Amf3References, TextOfASealedMemberIsReferencedLater) {
  auto record = makeObject();
  record->sealedNames = {"a"};
  record->set("a", "xy");
  record->set("b", "xy");
  EXPECT_EQ(toHex(encode(Value(record))), "0A 1B 01 03 61 06 05 78 79 03 62 06 02 01");
  DecodeResult back = decode(hex("0A 1B 01 03 61 06 05 78 79 03 62 06 02 01"));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.value.asObject()->value("b").asString(), "xy");
}

TEST(Amf3Cycles, RecordHoldingItselfIsTheSameRecord) {
  // {"self": <reference 0>}: the record refers to itself while it is being read.
  DecodeResult r = decode(hex("0A 0B 01 09 73 65 6C 66 0A 00 01"));
  ASSERT_TRUE(r.ok()) << r.error;
  auto o = r.value.asObject();
  EXPECT_EQ(o->value("self").asObject(), o);
  EXPECT_EQ(toJson(r.value, 0), R"({"$id":1,"self":{"$ref":1}})");
  EXPECT_EQ(toHex(encode(r.value)), "0A 0B 01 09 73 65 6C 66 0A 00 01");
  dismantle(r.value);
}

TEST(Amf3Cycles, ListHoldingItselfAndMutualCycle) {
  DecodeResult list = decode(hex("09 03 01 09 00"));
  ASSERT_TRUE(list.ok()) << list.error;
  EXPECT_EQ(list.value.asArray()->dense[0].asArray(), list.value.asArray());
  EXPECT_EQ(toJson(list.value, 0), R"({"$id":1,"$dense":[{"$ref":1}]})");
  dismantle(list.value);

  auto a = makeObject();
  auto b = makeObject();
  a->set("b", b);
  b->set("a", a);
  DecodeResult r = decode(encode(*a));
  ASSERT_TRUE(r.ok()) << r.error;
  auto a2 = r.value.asObject();
  EXPECT_EQ(a2->value("b").asObject()->value("a").asObject(), a2);
  EXPECT_EQ(toJson(r.value, 0), R"({"$id":1,"b":{"a":{"$ref":1}}})");
  dismantle(r.value);
  dismantle(Value{a});
}

TEST(Amf3Cycles, FailedDecodeOfACycleFreesItsPartialGraph) {
  // A self-referring record, then garbage: the partial record must not leak
  // (checked by the sanitizer build).
  EXPECT_FALSE(decode(hex("0A 0B 01 09 73 65 6C 66 0A 00 01 07")).ok());
  EXPECT_FALSE(decode(hex("0A 0B 01 09 73 65 6C 66 0A 00 03 61 12")).ok());
}

// The containers of one read share their memory, which is given back when the
// last of them goes: a part kept alone stays whole, and may be the last to go
// on another thread (use after free and leaks are checked by the sanitizer
// build).
TEST(Amf3Lifetime, PartOfARecordOutlivesItAndMayGoOnAnotherThread) {
  auto record = makeObject();
  auto slot = makeObject();
  slot->set("stars", 3);
  slot->set("items", makeArray({"key", "map"}));
  record->set("slot", slot);
  record->set("other", makeObject());
  DecodeResult r = decode(encode(*record));
  ASSERT_TRUE(r.ok()) << r.error;
  ObjectPtr kept = r.value.asObject()->value("slot").asObject();
  r.value = Value{};
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->value("stars").asInt(), 3);
  EXPECT_EQ(kept->value("items").asArray()->dense[1].asString(), "map");
  std::thread([last = std::move(kept)]() mutable { last.reset(); }).join();
}

}  // namespace
}  // namespace amf3
