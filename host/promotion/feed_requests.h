#pragma once

// The downloads of the promotion feeds over the host's fetcher. Each request ends with
// exactly one call of its handler (unless cancelled through the fetcher): with the result,
// or with nullopt when the network, the server or the content failed. A failure is
// silent by design: the caller keeps what it had.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/promotion/feed_picture.h"
#include "host/promotion/new_game_feed.h"
#include "platform/net/fetcher.h"

namespace host::promotion {

// Downloaded pictures are compressed; their size is bounded before decoding as well.
inline constexpr std::size_t kPictureDownloadLimit = platform::kFeedBodyLimit;

using AnnouncementHandler = std::function<void(std::optional<NewGameAnnouncement>)>;
using VersionHandler = std::function<void(std::optional<std::string> newestVersion)>;
using CacheTextHandler = std::function<void(std::optional<std::string> cacheText)>;

// "NewGameAlert.xml" under the storage base.
platform::FetchId requestNewGameFeed(platform::HttpsFetcher& fetcher, std::string_view storageBase,
                                     std::int64_t msSinceStart, AnnouncementHandler onDone);

// "Quarrowin.xml" under the storage base; the value is the `id` of `New`, possibly empty.
platform::FetchId requestVersionFeed(platform::HttpsFetcher& fetcher, std::string_view storageBase,
                                     std::int64_t msSinceStart, VersionHandler onDone);

// A picture of the feed, converted to the Base64 cache text of exactly this size.
platform::FetchId requestPictureCacheText(platform::HttpsFetcher& fetcher,
                                          std::string_view pictureUrl, std::int64_t msSinceStart,
                                          PictureSize size, CacheTextHandler onDone);

}  // namespace host::promotion
