/*
 * Builds the addresses used for feed downloads and reads the new-game announcement out of the
 * downloaded XML. Parsing and address building share no state, so the functions can be called in
 * any order.
 */
#include "host/promotion/new_game_feed.h"

#include <string>

#include "host/promotion/feed_document.h"

namespace host::promotion {

std::optional<NewGameAnnouncement> parseNewGameFeed(std::span<const std::uint8_t> bytes) {
  pugi::xml_document document;
  if (!loadFeedDocument(bytes, document)) return std::nullopt;
  // From here on nothing fails: a document with any root element yields an announcement, possibly
  // with all its texts empty.
  NewGameAnnouncement announcement;
  announcement.NewAirId = idOfChild(document, "NewAirId");
  announcement.outnow_airId = idOfChild(document, "outnow_airId");
  announcement.Newimgurl144 = idOfChild(document, "Newimgurl144");
  announcement.Newimgurl622 = idOfChild(document, "Newimgurl622");
  announcement.timestr = idOfChild(document, "timestr");
  return announcement;
}

std::string storageAddress(std::string_view storageBase, std::string_view relativePath) {
  while (!storageBase.empty() && storageBase.back() == '/') storageBase.remove_suffix(1);
  // The slash is added here, so "base//" and "a.xml" give "base/a.xml"; relativePath should not
  // start with one.
  std::string url(storageBase);
  url += '/';
  url += relativePath;
  return url;
}

std::string withCacheDefeatingQuery(std::string_view url, std::int64_t msSinceStart) {
  std::string result(url);
  // With 250 ms, "a.png" becomes "a.png?250" and "a.png?x=1" becomes "a.png?x=1&250".
  result += url.find('?') == std::string_view::npos ? '?' : '&';
  result += std::to_string(msSinceStart);
  return result;
}

std::string newGameFeedUrl(std::string_view storageBase, std::int64_t msSinceStart) {
  return withCacheDefeatingQuery(storageAddress(storageBase, "newgames/assets/NewGameAlert.xml"),
                                 msSinceStart);
}

}  // namespace host::promotion
