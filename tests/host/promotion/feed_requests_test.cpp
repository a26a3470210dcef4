/*
 * Runs the feed, picture and version requests over HTTPS against a test server and checks what
 * their callbacks receive. Each fetch helper starts one request and drives the fetcher through
 * pollUntil() until the callback has run; an empty optional means that the request failed.
 * takeFeed() chains them as a start-up would: the feed first, then the banner and the icon it
 * names, with the results kept in a PromotionCache. Replies have to be served before the fetch, as
 * a path that was never served answers 404.
 */
#include "host/promotion/feed_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "host/promotion/base64.h"
#include "host/promotion/version_feed.h"
#include "tests/host/promotion/picture_fixtures.h"
#include "tests/support/https_test_server.h"

namespace {

using host::promotion::kBannerSize;
using host::promotion::kIconSize;
using host::promotion::NewGameAnnouncement;
using host::promotion::pictureFromCacheText;
using host::promotion::PictureSize;
using testsupport::HttpsTestServer;
using testsupport::Reply;
using namespace promotion_test;

// Both paths begin with the /storage that storageBase() returns; the request functions add the
// rest themselves, so these must match what they ask for.
constexpr const char* kFeedPath = "/storage/newgames/assets/NewGameAlert.xml";
constexpr const char* kVersionPath = "/storage/verxml/Quarrowin.xml";

// What the host keeps of the feed in its save record.
struct PromotionCache {
  // Differs from the stamps the tests serve, so a fresh cache takes the first feed it sees.
  std::string timeString = "0";
  std::string gameNameAir = "air.com.maker.default";
  // Base64 text of the icon in encoded1 and of the banner in encoded2; empty until a picture has
  // been taken.
  std::optional<std::string> encoded1;
  std::optional<std::string> encoded2;
};

class FeedRequestsTest : public ::testing::Test {
 protected:
  // Must stay above fetcher: members are initialised in order of declaration, and the fetcher's
  // initialiser asks the server for its CA file.
  HttpsTestServer server;
  platform::HttpsFetcher fetcher{{[] { return std::int64_t{0}; }, server.caFile()}};

  std::string storageBase() const { return server.url("/storage"); }

  // The picture addresses point at the test server but are not served by this; a test that wants
  // the pictures calls servePictures() as well.
  std::string feedNaming(const std::string& stamp,
                         const std::string& airId = "air.com.maker.next") {
    return "<?xml version=\"1.0\"?><alert><NewAirId id=\"" + airId +
           "\"/><outnow_airId id=\"air.com.maker.outnow\"/><Newimgurl144 id=\"" +
           server.url("/pictures/icon.png") + "\"/><Newimgurl622 id=\"" +
           server.url("/pictures/banner.jpg") + "\"/><timestr id=\"" + stamp + "\"/></alert>";
  }

  // Real time is bounded so that a broken transfer fails the test instead of hanging it.
  template <typename Done>
  void pollUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      // A failed ASSERT leaves only pollUntil(), so the fetch helper goes on and returns its still
      // empty result.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no outcome in time";
      fetcher.poll();
      // Checks done again because poll() may just have run the callback, and waiting then would
      // only cost time.
      if (!done()) fetcher.waitForActivity(20);
    }
  }

  std::optional<NewGameAnnouncement> fetchFeed() {
    // Kept apart from result, since an empty result is also what a finished but failed request
    // gives.
    bool done = false;
    std::optional<NewGameAnnouncement> result;
    host::promotion::requestNewGameFeed(fetcher, storageBase(), 1234, [&](auto feed) {
      result = std::move(feed);
      done = true;
    });
    pollUntil([&] { return done; });
    return result;
  }

  std::optional<std::string> fetchPicture(const std::string& url, PictureSize size) {
    bool done = false;
    std::optional<std::string> result;
    host::promotion::requestPictureCacheText(fetcher, url, 99, size, [&](auto text) {
      result = std::move(text);
      done = true;
    });
    pollUntil([&] { return done; });
    return result;
  }

  std::optional<std::string> fetchVersion() {
    bool done = false;
    std::optional<std::string> result;
    host::promotion::requestVersionFeed(fetcher, storageBase(), 5, [&](auto version) {
      result = std::move(version);
      done = true;
    });
    pollUntil([&] { return done; });
    return result;
  }

  // The start-up flow: a new stamp takes the announcement and replaces each picture that
  // downloads; anything that fails keeps what was cached.
  void takeFeed(PromotionCache& cache) {
    const auto feed = fetchFeed();
    // Stamps are compared for equality only, so any different stamp counts as new, even a lower
    // one.
    if (!feed || feed->timestr == cache.timeString) return;
    // The stamp is stored before the pictures are fetched, so a picture that fails is not asked
    // for again until the stamp changes.
    cache.timeString = feed->timestr;
    cache.gameNameAir = feed->NewAirId;
    if (auto banner = fetchPicture(feed->Newimgurl622, kBannerSize)) cache.encoded2 = banner;
    if (auto icon = fetchPicture(feed->Newimgurl144, kIconSize)) cache.encoded1 = icon;
  }

  void servePictures() {
    server.serve("/pictures/icon.png", asText(makePng(144, 144, gradient)));
    server.serve("/pictures/banner.jpg", asText(makeJpeg(622, 478, gradient)));
  }
};

TEST_F(FeedRequestsTest, NewAnnouncementBringsBothPictures) {
  server.serve(kFeedPath, feedNaming("20240501"));
  servePictures();
  PromotionCache cache;
  takeFeed(cache);

  EXPECT_EQ(cache.timeString, "20240501");
  EXPECT_EQ(cache.gameNameAir, "air.com.maker.next");
  ASSERT_TRUE(cache.encoded1 && cache.encoded2);
  // Four bytes a pixel: 144 x 144 x 4 = 82,944 for the icon and 622 x 478 x 4 = 1,189,264 for the
  // banner.
  EXPECT_EQ(host::promotion::decodeBase64(*cache.encoded1)->size(), 82'944u);
  EXPECT_EQ(host::promotion::decodeBase64(*cache.encoded2)->size(), 1'189'264u);
  const auto icon = pictureFromCacheText(*cache.encoded1, kIconSize);
  const auto banner = pictureFromCacheText(*cache.encoded2, kBannerSize);
  ASSERT_TRUE(icon && banner);
  // Row 2, column 1 is index 289. The pixel is opaque, so premultiplying leaves its colour
  // unchanged.
  EXPECT_EQ(icon->pixels[2 * 144 + 1], 0xFF01020Du);  // gradient(1, 2), lossless
  // JPEG is lossy, so the banner is checked by its size and not by exact pixels.
  EXPECT_EQ(banner->width * banner->height, 622 * 478);
  EXPECT_EQ(server.requestCount(kFeedPath), 1);
}

TEST_F(FeedRequestsTest, SameStampKeepsTheCachedPictures) {
  server.serve(kFeedPath, feedNaming("20240501"));
  PromotionCache cache;
  cache.timeString = "20240501";
  cache.encoded1 = "cached icon";
  cache.encoded2 = "cached banner";
  takeFeed(cache);
  EXPECT_EQ(cache.encoded1, "cached icon");
  EXPECT_EQ(cache.encoded2, "cached banner");
  // The count is the real proof here: the icon is not served, so an attempted download would have
  // failed and left the cached text in place too.
  EXPECT_EQ(server.requestCount("/pictures/icon.png"), 0);
}

TEST_F(FeedRequestsTest, EmptyGameIdentifierIsTakenAsEmpty) {
  server.serve(kFeedPath, feedNaming("2", ""));
  servePictures();
  PromotionCache cache;
  takeFeed(cache);
  EXPECT_EQ(cache.timeString, "2");
  EXPECT_EQ(cache.gameNameAir, "");
}

// Every body except the first contains the stamp 9 while the cache holds 1, so taking any of those
// feeds would show in timeString.
TEST_F(FeedRequestsTest, FeedsThatFailChangeNothing) {
  const struct {
    const char* name;
    Reply reply;
  } cases[] = {
      {"not XML", Reply{.body = "<html><h1>Service Unavailable"}},
      {"server error", Reply{.body = feedNaming("9"), .status = 500}},
      {"cut short",
       Reply{.body = feedNaming("9"), .delivery = Reply::Delivery::Truncated, .sentBytes = 40}},
      {"huge",
       Reply{.body = "<alert><timestr id=\"9\"/><!--" +
                     std::string(host::promotion::kFeedDocumentLimit, '-') + "--></alert>"}},
      {"huge without a length",
       Reply{.body = "<alert><timestr id=\"9\"/><!--" + std::string(1 << 20, '-') + "--></alert>",
             .announceLength = false}},
  };
  for (const auto& c : cases) {
    server.serve(kFeedPath, c.reply);
    // A new cache for each case, so that one case cannot hide or cause a failure in the next.
    PromotionCache cache;
    cache.timeString = "1";
    cache.encoded1 = "cached icon";
    takeFeed(cache);
    EXPECT_EQ(cache.timeString, "1") << c.name;
    EXPECT_EQ(cache.encoded1, "cached icon") << c.name;
  }
}

TEST_F(FeedRequestsTest, MissingFeedOrUntrustedServerReportsFailure) {
  EXPECT_FALSE(fetchFeed().has_value());  // never served: 404

  server.serve(kFeedPath, feedNaming("3"));
  // Trusts only an unrelated CA, so the feed served above is out of reach for this fetcher because
  // the server's certificate does not verify.
  platform::HttpsFetcher untrusting({[] { return std::int64_t{0}; }, server.unrelatedCaFile()});
  bool done = false;
  // Starts filled, so the final check passes only if the callback really handed over an empty
  // result.
  std::optional<NewGameAnnouncement> result = NewGameAnnouncement{};
  host::promotion::requestNewGameFeed(untrusting, storageBase(), 1, [&](auto feed) {
    result = std::move(feed);
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // A loop of its own, because pollUntil() drives the fixture's fetcher and not this one.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    untrusting.poll();
    if (!done) untrusting.waitForActivity(20);
  }
  ASSERT_TRUE(done);
  EXPECT_FALSE(result.has_value());
}

// A well-formed feed that lacks elements is a success with empty strings, not a failure.
TEST_F(FeedRequestsTest, FeedWithoutFieldsGivesEmptyValues) {
  server.serve(kFeedPath, "<alert><timestr id=\"5\"/></alert>");
  const auto feed = fetchFeed();
  ASSERT_TRUE(feed.has_value());
  EXPECT_EQ(feed->timestr, "5");
  EXPECT_EQ(feed->Newimgurl144, "");
  // A picture address that is missing fails like any other download.
  EXPECT_FALSE(fetchPicture(feed->Newimgurl144, kIconSize).has_value());
}

TEST_F(FeedRequestsTest, PicturesThatFailKeepThePreviousCache) {
  server.serve(kFeedPath, feedNaming("new"));
  // Arrives intact but does not decode, while the icon fails in the download: two different
  // failures with the same effect on the cache.
  server.serve("/pictures/banner.jpg", "<html>not a picture</html>");
  // Icon never served: 404.
  PromotionCache cache;
  cache.encoded1 = "old icon";
  cache.encoded2 = "old banner";
  takeFeed(cache);
  EXPECT_EQ(cache.timeString, "new");
  EXPECT_EQ(cache.encoded1, "old icon");
  EXPECT_EQ(cache.encoded2, "old banner");
  // The banner is fetched first, so this shows that its failure does not stop the icon from being
  // tried.
  EXPECT_EQ(server.requestCount("/pictures/icon.png"), 1);
}

TEST_F(FeedRequestsTest, PictureDownloadOutcomes) {
  const auto enormous = withDeclaredSize(makePng(4, 4, gradient), 100'000, 100'000);
  server.serve("/p/enormous.png", asText(enormous));
  // Twice the banner's width and height, so it is scaled down to 622 x 478; the 10 x 10 JPEG below
  // is enlarged to 144 x 144.
  server.serve("/p/wide.png", asText(makePng(1244, 956, gradient)));
  server.serve("/p/tiny.jpg", asText(makeJpeg(10, 10, gradient)));
  server.serve("/p/oversized-body.png",
               std::string(host::promotion::kPictureDownloadLimit + 1, 'x'));

  EXPECT_FALSE(fetchPicture(server.url("/p/enormous.png"), kIconSize).has_value());
  EXPECT_FALSE(fetchPicture(server.url("/p/oversized-body.png"), kIconSize).has_value());
  EXPECT_FALSE(fetchPicture(server.url("/p/absent.png"), kIconSize).has_value());

  const auto wide = fetchPicture(server.url("/p/wide.png"), kBannerSize);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(host::promotion::decodeBase64(*wide)->size(), 1'189'264u);
  const auto tiny = fetchPicture(server.url("/p/tiny.jpg"), kIconSize);
  ASSERT_TRUE(tiny.has_value());
  EXPECT_TRUE(pictureFromCacheText(*tiny, kIconSize).has_value());
}

TEST_F(FeedRequestsTest, VersionFeedDecidesTheNotice) {
  server.serve(kVersionPath, "<Quarrowin><New id=\"1.5\"/></Quarrowin>");
  auto version = fetchVersion();
  ASSERT_TRUE(version.has_value());
  EXPECT_TRUE(host::promotion::isNewer(*version, "1.4"));
  // An equal version is not newer, so no notice is due.
  EXPECT_FALSE(host::promotion::isNewer(*version, "1.5"));

  // Without a New element the request still succeeds, and the version it gives does not count as
  // newer than 1.4. The bare text 1.5 further down is not XML, so there the request itself fails.
  server.serve(kVersionPath, "<Quarrowin/>");
  version = fetchVersion();
  ASSERT_TRUE(version.has_value());
  EXPECT_FALSE(host::promotion::isNewer(*version, "1.4"));

  server.serve(kVersionPath, "1.5");
  EXPECT_FALSE(fetchVersion().has_value());
  server.serve(kVersionPath, Reply{.body = "", .status = 404});
  EXPECT_FALSE(fetchVersion().has_value());
}

}  // namespace
