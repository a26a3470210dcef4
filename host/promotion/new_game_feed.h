#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host::promotion {

// The feeds are a few hundred bytes; anything much larger is not a feed.
inline constexpr std::size_t kFeedDocumentLimit = 64u * 1024u;

// The announcement of "NewGameAlert.xml". Members are named after the feed's elements;
// a missing element or attribute is empty text.
struct NewGameAnnouncement {
  std::string NewAirId;      // store identifier of the announced game
  std::string outnow_airId;  // a second store identifier, only stored
  std::string Newimgurl144;  // address of the 144 x 144 icon
  std::string Newimgurl622;  // address of the 622 x 478 banner
  std::string timestr;       // stamp; differs from the stored one for a new announcement

  bool operator==(const NewGameAnnouncement&) const = default;
};

// nullopt when the bytes are not a feed (too large, not XML, no root element): the host
// then changes nothing.
std::optional<NewGameAnnouncement> parseNewGameFeed(std::span<const std::uint8_t> bytes);

// "<storage base>/newgames/assets/NewGameAlert.xml?<ms>".
std::string newGameFeedUrl(std::string_view storageBase, std::int64_t msSinceStart);

// The address followed by a query of the milliseconds since start, which defeats caches.
// An address that already has a query gets the number as one more query item.
std::string withCacheDefeatingQuery(std::string_view url, std::int64_t msSinceStart);

// The storage base without trailing slashes, followed by the relative path.
std::string storageAddress(std::string_view storageBase, std::string_view relativePath);

}  // namespace host::promotion
