/*
 * Covers comparing two version texts, reading the newest version from its feed and building the
 * address of that feed. The comparison runs over a table of pairs and expects "not newer" whenever
 * either text is not a number. Parsing keeps two results apart: an empty text for a document that
 * names no version, and no value for one that does not parse.
 */
#include "host/promotion/version_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/host/promotion/picture_fixtures.h"

namespace {

using host::promotion::isNewer;
using host::promotion::parseVersionFeed;
using host::promotion::versionFeedUrl;
using promotion_test::asBytes;

TEST(VersionComparison, NewerOrNot) {
  // The dots in both texts choose the rule. 1.10 against 1.9 compares as decimals and is not
  // newer, while 1.10.0 against 1.9.3 compares 10 with 9 and is.
  const struct {
    const char* feed;
    const char* own;
    bool newer;
  } cases[] = {
      // At most one dot: decimal numbers.
      {"1.5", "1.4", true},
      {"1.4", "1.5", false},
      {"1.4", "1.4", false},   // the application's own version: no notice
      {"1.40", "1.4", false},  // the same number
      {"2", "1.9", true},
      {"1.9", "1.10", true},  // 1.10 reads as 1.1
      {"1.10", "1.9", false},
      {"1.45", "1.5", false},
      {"10.0", "9.99", true},
      {"01.5", "1.4", true},
      {".5", "0.4", true},
      {"2.", "1.9", true},
      {" 1.5 ", "1.4", true},
      {"123456789012345678901.1", "123456789012345678901.0", true},  // no rounding
      {"0.30000000000000001", "0.3", true},
      // Two or more dots on either side: component by component.
      {"1.4.2", "1.4.1", true},
      {"1.4.1", "1.4.2", false},
      {"1.4.1", "1.4.1", false},
      {"1.10.0", "1.9.3", true},
      {"1.4.1", "1.4", true},
      {"1.4", "1.4.0", false},
      {"1.4.0", "1.4", false},
      {"2.0.0", "1.99", true},
      {"1.5", "1.4.9", true},
      // No number: never newer, nothing newer than it.
      {"", "1.4", false},
      {"1.5", "", false},
      {"", "", false},
      {"   ", "1.4", false},
      {".", "1.4", false},
      {"1..2", "1.0", false},
      {"1.2.", "1.0", false},
      {".1.2", "0.0", false},
      {"1.5a", "1.4", false},
      {"v1.5", "1.4", false},
      {"-2", "1.4", false},
      {"+2", "1.4", false},
      {"1,5", "1.4", false},
      {"2.0", "abc", false},
      {"1e3", "1.4", false},
  };
  for (const auto& c : cases) {
    // The pair is printed because the whole table goes through this one line.
    EXPECT_EQ(isNewer(c.feed, c.own), c.newer) << '"' << c.feed << "\" against \"" << c.own << '"';
  }
}

TEST(VersionFeed, ReadsTheNewestVersion) {
  EXPECT_EQ(parseVersionFeed(asBytes(R"(<?xml version="1.0"?><ver><New id="1.5"/></ver>)")), "1.5");
  EXPECT_EQ(parseVersionFeed(asBytes("<ver><Other id=\"9\"/><New id=\"2.0.1\"></New></ver>")),
            "2.0.1");
}

TEST(VersionFeed, MissingElementOrAttributeIsEmpty) {
  // Equality with an empty text also shows that a value was returned, since an optional without
  // one is unequal to it.
  EXPECT_EQ(parseVersionFeed(asBytes("<ver/>")), "");
  EXPECT_EQ(parseVersionFeed(asBytes("<ver><New/></ver>")), "");
  EXPECT_EQ(parseVersionFeed(asBytes("<ver><New value=\"1.5\"/></ver>")), "");
  // Only a child of the root counts.
  EXPECT_EQ(parseVersionFeed(asBytes("<ver><a><New id=\"1.5\"/></a></ver>")), "");
}

TEST(VersionFeed, DocumentsThatDoNotParse) {
  // The HTML body stands for an error page served in place of the feed; its mismatched tags are
  // what make it fail.
  for (const char* body :
       {"", "not xml", "<ver><New id=\"1.5\">", "<html><body>502</html>", "\x89PNG\r\n\x1a\n"}) {
    EXPECT_FALSE(parseVersionFeed(asBytes(body)).has_value()) << body;
  }
}

TEST(VersionFeed, Address) {
  EXPECT_EQ(versionFeedUrl("https://files.example/store", 1234),
            "https://files.example/store/verxml/Quarrowin.xml?1234");
  // A slash at the end of the base is not doubled.
  EXPECT_EQ(versionFeedUrl("https://files.example/store/", 0),
            "https://files.example/store/verxml/Quarrowin.xml?0");
}

}  // namespace
