/*
 * Checks how the new-game feed is read and how its addresses are built. Each feed text goes
 * through asBytes into parseNewGameFeed, whose result separates two outcomes: no value for a
 * document that does not parse or is too long, and an announcement, possibly with empty fields,
 * for one that is accepted. The address tests pass fixed numbers, so the expected text is exact.
 */
#include "host/promotion/new_game_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/host/promotion/picture_fixtures.h"

namespace {

using host::promotion::NewGameAnnouncement;
using host::promotion::newGameFeedUrl;
using host::promotion::parseNewGameFeed;
using host::promotion::withCacheDefeatingQuery;
using promotion_test::asBytes;

TEST(NewGameFeed, ReadsAllFiveValues) {
  const auto feed = parseNewGameFeed(asBytes(R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <NewAirId id="air.com.maker.othergame"/>
  <outnow_airId id="air.com.maker.outnow"/>
  <Newimgurl144 id="https://files.example/newgames/assets/icon144.png"/>
  <Newimgurl622 id="https://files.example/newgames/assets/banner622.jpg"/>
  <timestr id="20240501"/>
</data>)"));
  ASSERT_TRUE(feed.has_value());
  EXPECT_EQ(*feed, (NewGameAnnouncement{"air.com.maker.othergame", "air.com.maker.outnow",
                                        "https://files.example/newgames/assets/icon144.png",
                                        "https://files.example/newgames/assets/banner622.jpg",
                                        "20240501"}));
}

TEST(NewGameFeed, MissingElementsAndAttributesReadAsEmpty) {
  const auto feed = parseNewGameFeed(asBytes(R"(<data>
  <NewAirId/>
  <Newimgurl144 url="https://x/icon.png"/>
  <timestr id="7"/>
</data>)"));
  ASSERT_TRUE(feed.has_value());
  // Newimgurl144 is present but carries url instead of id, so its field stays empty just like
  // those of the absent elements.
  EXPECT_EQ(*feed, (NewGameAnnouncement{"", "", "", "", "7"}));

  const auto bare = parseNewGameFeed(asBytes("<data/>"));
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(*bare, NewGameAnnouncement{});
}

TEST(NewGameFeed, TextIsDecodedAndKeptWhole) {
  const auto feed = parseNewGameFeed(
      asBytes("<d><Newimgurl144 id=\"https://x/a.png?s=1&amp;t=2\"/><timestr id=\" 2024 \"/></d>"));
  ASSERT_TRUE(feed.has_value());
  EXPECT_EQ(feed->Newimgurl144, "https://x/a.png?s=1&t=2");
  EXPECT_EQ(feed->timestr, " 2024 ");  // compared with the stored stamp as it is
}

TEST(NewGameFeed, DocumentsThatDoNotParse) {
  // The texts fail in different ways: nothing to read, no markup, a tag left open, an unclosed
  // quote, a wrong closing name, JSON.
  for (const char* body : {
           "",
           "   ",
           "NewAirId=air.x",
           "<data><NewAirId id=\"a\"></data>",
           "<data><NewAirId id=\"a/></data>",
           "<data><NewAirId id=\"a\"/></nodata>",
           "{\"NewAirId\": \"a\"}",
       }) {
    EXPECT_FALSE(parseNewGameFeed(asBytes(body)).has_value()) << body;
  }
}

TEST(NewGameFeed, OversizedInputIsRefusedUnread) {
  std::string feed = "<data><timestr id=\"1\"/>";
  // The filler alone fills the limit, so the tags around it push the text over. The document is
  // otherwise well formed, which leaves its length as the reason for the refusal.
  feed += "<!--" + std::string(host::promotion::kFeedDocumentLimit, 'x') + "-->";
  feed += "</data>";
  EXPECT_FALSE(parseNewGameFeed(asBytes(feed)).has_value());

  std::string justFits = "<data><timestr id=\"1\"/></data>";
  // Padded with trailing spaces to exactly the limit: the bound itself is still accepted.
  justFits.resize(host::promotion::kFeedDocumentLimit, ' ');
  EXPECT_TRUE(parseNewGameFeed(asBytes(justFits)).has_value());
}

TEST(NewGameFeed, Addresses) {
  EXPECT_EQ(newGameFeedUrl("https://files.example/store", 5021),
            "https://files.example/store/newgames/assets/NewGameAlert.xml?5021");
  // Slashes at the end of the base, here two, are dropped before the path is joined, and a zero is
  // still written.
  EXPECT_EQ(newGameFeedUrl("https://files.example/store//", 0),
            "https://files.example/store/newgames/assets/NewGameAlert.xml?0");
  EXPECT_EQ(withCacheDefeatingQuery("https://x/icon.png", 77), "https://x/icon.png?77");
  // The number does not break a query the address already has.
  EXPECT_EQ(withCacheDefeatingQuery("https://x/icon.png?v=2", 77), "https://x/icon.png?v=2&77");
}

}  // namespace
