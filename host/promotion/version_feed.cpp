/*
 * Finds the newest version in a downloaded feed, builds the address the feed is fetched from, and
 * decides whether that version beats the application's own. For the decision, each text is
 * trimmed, cut at its dots and checked for digits. The pair then goes through one of two
 * comparisons, decimal or dotted, chosen by how many parts both sides have. Digits are compared as
 * text throughout, so no length of number can overflow.
 */
#include "host/promotion/version_feed.h"

#include <algorithm>
#include <vector>

#include "host/promotion/feed_document.h"
#include "host/promotion/new_game_feed.h"

namespace host::promotion {

namespace {

// True for empty text as well, so parseVersion has to judge empty parts separately.
bool isDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimSpaces(std::string_view text) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Gives one part more than there are dots, and empty parts are kept: "5." becomes "5" and "",
// "1..2" becomes "1", "" and "2".
std::vector<std::string_view> splitAtDots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Compares runs of digits as whole numbers of any length: <0, 0, >0.
int compareWholeNumbers(std::string_view a, std::string_view b) {
  const auto stripZeros = [](std::string_view s) {
    while (!s.empty() && s.front() == '0') s.remove_prefix(1);
    return s;
  };
  a = stripZeros(a);
  b = stripZeros(b);
  // With leading zeros gone, the longer run is the larger number, and runs of equal length sort as
  // text. "010" against "9" is "10" against "9", two digits to one. Zero and a missing part both
  // end up empty and so are equal.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// Compares digits after a decimal point: ".5" equals ".50" and exceeds ".49".
int compareFractions(std::string_view a, std::string_view b) {
  const auto stripTrailingZeros = [](std::string_view s) {
    while (!s.empty() && s.back() == '0') s.remove_suffix(1);
    return s;
  };
  return stripTrailingZeros(a).compare(stripTrailingZeros(b));
}

// The parts are views into the text given to parseVersion, which must outlive this object.
struct ParsedVersion {
  bool valid = false;
  std::vector<std::string_view> parts;  // runs of digits between the dots
};

ParsedVersion parseVersion(std::string_view text) {
  ParsedVersion version;
  text = trimSpaces(text);
  if (text.empty()) return version;
  version.parts = splitAtDots(text);
  if (!std::all_of(version.parts.begin(), version.parts.end(), isDigits)) return version;
  if (version.parts.size() <= 2) {
    // A decimal number needs at least one digit: "." is not one, ".5" and "5." are.
    version.valid = text != ".";
  } else {
    version.valid = std::none_of(version.parts.begin(), version.parts.end(),
                                 [](std::string_view part) { return part.empty(); });
  }
  return version;
}

int compareDecimal(const ParsedVersion& a, const ParsedVersion& b) {
  // parts[0] is there for every valid version, because splitAtDots returns at least one part.
  if (int order = compareWholeNumbers(a.parts[0], b.parts[0]); order != 0) return order;
  const std::string_view fractionA = a.parts.size() > 1 ? a.parts[1] : std::string_view{};
  const std::string_view fractionB = b.parts.size() > 1 ? b.parts[1] : std::string_view{};
  return compareFractions(fractionA, fractionB);
}

int compareDotted(const ParsedVersion& a, const ParsedVersion& b) {
  const std::size_t count = std::max(a.parts.size(), b.parts.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view partA = i < a.parts.size() ? a.parts[i] : std::string_view{};
    const std::string_view partB = i < b.parts.size() ? b.parts[i] : std::string_view{};
    if (int order = compareWholeNumbers(partA, partB); order != 0) return order;
  }
  return 0;
}

}  // namespace

std::optional<std::string> parseVersionFeed(std::span<const std::uint8_t> bytes) {
  pugi::xml_document document;
  if (!loadFeedDocument(bytes, document)) return std::nullopt;
  return idOfChild(document, "New");
}

std::string versionFeedUrl(std::string_view storageBase, std::int64_t msSinceStart) {
  return withCacheDefeatingQuery(storageAddress(storageBase, "verxml/Quarrowin.xml"), msSinceStart);
}

bool isNewer(std::string_view feedVersion, std::string_view ownVersion) {
  const ParsedVersion feed = parseVersion(feedVersion);
  const ParsedVersion own = parseVersion(ownVersion);
  if (!feed.valid || !own.valid) return false;
  // One side with two dots switches both to the dotted reading. "1.10" is older than "1.9" as a
  // decimal, yet newer than "1.9.3", since there 10 is compared with 9.
  const bool decimal = feed.parts.size() <= 2 && own.parts.size() <= 2;
  return (decimal ? compareDecimal(feed, own) : compareDotted(feed, own)) > 0;
}

}  // namespace host::promotion
