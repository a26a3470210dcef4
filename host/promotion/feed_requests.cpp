/*
 * Starts the feed and picture downloads and turns each completed body into the value its handler
 * expects. The three request functions differ only in address, body limit and converter;
 * fetchAndConvert wires these to the fetcher's callbacks. Conversion happens inside the completion
 * callback, so a picture is decoded and scaled there before its handler is called.
 */
#include "host/promotion/feed_requests.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "host/promotion/feed_document.h"
#include "host/promotion/version_feed.h"

namespace host::promotion {

namespace {

// Runs `convert` on a completed body and hands its result to onDone; any failure hands
// nullopt. The handler is shared by both callbacks, only one of which ever runs.
template <typename Result, typename Convert>
platform::FetchId fetchAndConvert(platform::HttpsFetcher& fetcher, const std::string& url,
                                  std::size_t bodyLimit,
                                  std::function<void(std::optional<Result>)> onDone,
                                  Convert convert) {
  // Both lambdas hold the same handler through the shared pointer, so it lives as long as either
  // callback does and its captures are not duplicated.
  auto handler = std::make_shared<std::function<void(std::optional<Result>)>>(std::move(onDone));
  platform::FetchOptions options;
  options.maxBodyBytes = bodyLimit;
  platform::FetchCallbacks callbacks;
  // The numeric argument is ignored; the converter alone judges the body. The span is valid only
  // during this call, so a converter must return data of its own. With an empty handler the
  // conversion is skipped too.
  callbacks.onComplete = [handler, convert](long, std::vector<std::uint8_t> bytes) {
    if (*handler) (*handler)(convert(std::span<const std::uint8_t>(bytes)));
  };
  // The error text is dropped, so the caller cannot tell a failed transfer from a body that
  // convert refused.
  callbacks.onError = [handler](const std::string&) {
    if (*handler) (*handler)(std::nullopt);
  };
  return fetcher.get(url, options, std::move(callbacks));
}

}  // namespace

platform::FetchId requestNewGameFeed(platform::HttpsFetcher& fetcher, std::string_view storageBase,
                                     std::int64_t msSinceStart, AnnouncementHandler onDone) {
  // loadFeedDocument refuses more than the same 64 KiB, so a longer body would be of no use.
  return fetchAndConvert<NewGameAnnouncement>(
      fetcher, newGameFeedUrl(storageBase, msSinceStart), kFeedDocumentLimit, std::move(onDone),
      [](std::span<const std::uint8_t> bytes) { return parseNewGameFeed(bytes); });
}

platform::FetchId requestVersionFeed(platform::HttpsFetcher& fetcher, std::string_view storageBase,
                                     std::int64_t msSinceStart, VersionHandler onDone) {
  return fetchAndConvert<std::string>(
      fetcher, versionFeedUrl(storageBase, msSinceStart), kFeedDocumentLimit, std::move(onDone),
      [](std::span<const std::uint8_t> bytes) { return parseVersionFeed(bytes); });
}

platform::FetchId requestPictureCacheText(platform::HttpsFetcher& fetcher,
                                          std::string_view pictureUrl, std::int64_t msSinceStart,
                                          PictureSize size, CacheTextHandler onDone) {
  // The size is captured by value because the lambda can run after this function has returned. The
  // picture address is used as given, without a storage base in front.
  return fetchAndConvert<std::string>(
      fetcher, withCacheDefeatingQuery(pictureUrl, msSinceStart), kPictureDownloadLimit,
      std::move(onDone),
      [size](std::span<const std::uint8_t> bytes) { return cacheTextFromDownload(bytes, size); });
}

}  // namespace host::promotion
