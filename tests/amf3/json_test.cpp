/*
 * Checks the text that toJson prints and the values that lookup finds, on records and lists built
 * by hand, so no decoder is involved. Printed text is compared whole, which makes member order,
 * spacing and number format part of the contract. A second argument of 0 gives one-line output;
 * without it the text is indented by two spaces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "amf3/json.h"

namespace amf3 {
namespace {

TEST(Amf3Json, PrintsRecordsListsAndScalars) {
  auto level = makeObject();
  level->set("saved", "saved");
  level->set("labelname", "zoom12");
  level->set("timeCount", 75);
  level->set("inven1", makeArray({true, true, 12, "i12"}));
  level->set("inven2", makeArray());
  auto root = makeObject();
  root->set("tcoin", 30);
  // A double with no fraction keeps its ".0" in the output, so it stays distinct from an integer
  // such as the 30 above.
  root->set("GsaveTime", 1.5e12);
  root->set("GtaotalRtime", 86401.0);
  root->set("Game41", level);
  root->set("nothing", Value{});
  EXPECT_EQ(toJson(Value{root}),
            R"({
  "tcoin": 30,
  "GsaveTime": 1500000000000.0,
  "GtaotalRtime": 86401.0,
  "Game41": {
    "saved": "saved",
    "labelname": "zoom12",
    "timeCount": 75,
    "inven1": [true, true, 12, "i12"],
    "inven2": []
  },
  "nothing": null
})");
}

TEST(Amf3Json, SharedValuesAreNumberedAndReferenced) {
  auto completed = makeObject();
  completed->set("Game1", true);
  auto list = makeArray({1});
  list->associative.emplace_back("k", "v");
  auto root = makeObject();
  root->className = "Shell";
  root->set("completed", completed);
  root->set("again", completed);
  root->set("mixed", list);
  EXPECT_EQ(toJson(Value{root}, 0),
            R"({"$class":"Shell","completed":{"$id":1,"Game1":true},"again":{"$ref":1},)"
            R"("mixed":{"k":"v","$dense":[1]}})");
}

TEST(Amf3Json, EscapesTextAndReplacesInvalidUtf8) {
  std::string text = "q\"\\\n\x01 \xC3\xA9 \xFF";
  EXPECT_EQ(toJson(Value{text}), R"("q\"\\\n\u0001 é \ufffd")");
  // JSON has no such numbers, so they are printed as text.
  EXPECT_EQ(toJson(Value{std::nan("")}), R"("NaN")");
  EXPECT_EQ(toJson(Value{-INFINITY}), R"("-Infinity")");
}

TEST(Amf3Json, LooksUpPaths) {
  auto level = makeObject();
  level->set("labelname", "main2");
  level->set("inven3", makeArray({true, true, 7, "i7"}));
  auto root = makeObject();
  root->set("Game41", level);
  Value r{root};
  EXPECT_EQ(lookup(r, "Game41/labelname")->asString(), "main2");
  EXPECT_EQ(lookup(r, "Game41/inven3/3")->asString(), "i7");
  EXPECT_EQ(lookup(r, "")->asObject(), root);
  EXPECT_FALSE(lookup(r, "Game41/missing"));
  EXPECT_FALSE(lookup(r, "Game41/inven3/4"));
  EXPECT_FALSE(lookup(r, "Game41/inven3/x"));
  EXPECT_FALSE(lookup(r, "Game41/labelname/deeper"));
}

}  // namespace
}  // namespace amf3
