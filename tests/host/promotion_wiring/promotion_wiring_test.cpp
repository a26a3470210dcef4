// The host's promotion on the real HostShell and the engine's virtual clock, with the feeds
// served by a loopback HTTPS server: the announcement and its cached pictures, the
// new-game panel's counters over several runs, the out-now button, the more-games links,
// the update notice, and feeds and pictures that must change nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "host/promotion/base64.h"
#include "host/promotion/feed_picture.h"
#include "host/promotion_wiring/new_game_promotion.h"
#include "platform/browser.h"
#include "platform/net/fetcher.h"
#include "tests/host/host_fixture.h"
#include "tests/host/promotion/picture_fixtures.h"
#include "tests/support/https_test_server.h"

namespace host::test {
namespace {

using promotion_test::asText;
using promotion_test::gradient;
using promotion_test::makeJpeg;
using promotion_test::makePng;

// Both feed paths begin with /storage because online() makes that the storage_base; the host
// appends the rest.
constexpr const char* kFeedPath = "/storage/newgames/assets/NewGameAlert.xml";
constexpr const char* kVersionPath = "/storage/verxml/Quarrowin.xml";
constexpr const char* kIconPath = "/pictures/icon.png";
constexpr const char* kBannerPath = "/pictures/banner.jpg";
constexpr const char* kOtherGame = "air.com.quarrowin.tidewick";

// Reports no connection and drops the callback it is given, so the host is never told that the
// network came back.
class Unreachable : public platform::Reachability {
 public:
  bool isReachable() const override { return false; }
  void onChange(std::function<void(bool)>) override {}
};

// Server, fetcher and browser belong to the fixture and not to a single run, so request counts and
// opened addresses add up over the restarts within one test. A test picks online() or offline()
// before run(), then moves through the pages with the helpers and looks at the display, the save
// file and the server's counts.
class PromotionWiring : public HostFixture {
 protected:
  void SetUp() override {
    // The fetcher is made before there is an engine, so its clock looks engine_ up at each call
    // and reads 0 until then. The server's own CA file lets its certificate be accepted.
    fetcher_ = std::make_unique<platform::HttpsFetcher>(platform::FetcherSettings{
        [this] { return engine_ ? engine_->now() : 0; }, server_.caFile()});
    browser_ = std::make_shared<platform::RecordingBrowser>();
    online();
  }
  // The host was given fetcher_ as a bare pointer, and the members of this class are destroyed
  // before those of HostFixture, so the host has to stop here.
  void TearDown() override { stop(); }

  void online() {
    // Only stores the setup; it has to be chosen before the start or restart that is to use it.
    configure_ = [this](HostEnvironment& env) {
      env.settings.set("storage_base", server_.url("/storage"));
      env.fetcher = fetcher_.get();
      env.browser = browser_;
    };
  }
  // The network is gone: nothing answers and the platform says so.
  void offline() {
    configure_ = [this](HostEnvironment& env) {
      env.settings.set("storage_base", "https://127.0.0.1:1/storage");
      env.fetcher = fetcher_.get();
      env.browser = browser_;
      env.services.reachability = std::make_shared<Unreachable>();
    };
  }

  // The picture addresses are the same for each stamp, so between two feeds for one game the stamp
  // alone tells the host that something is new. An empty game still gives ".out" as outnow_airId.
  std::string feed(const std::string& stamp, const std::string& game = kOtherGame) const {
    return "<alert><NewAirId id=\"" + game + "\"/><outnow_airId id=\"" + game +
           ".out\"/><Newimgurl144 id=\"" + server_.url(kIconPath) + "\"/><Newimgurl622 id=\"" +
           server_.url(kBannerPath) + "\"/><timestr id=\"" + stamp + "\"/></alert>";
  }
  // 144 x 144 and 622 x 478 are the dimensions the host takes; the other_dimensions case below
  // shows that others are not cached.
  void servePictures() {
    server_.serve(kIconPath, asText(makePng(144, 144, gradient)));
    server_.serve(kBannerPath, asText(makeJpeg(622, 478, gradient)));
  }

  // Lets the network and the picture decoding work in real time while the virtual clock
  // runs, until every request of the host has ended.
  void settle() {
    // The bound keeps a request that never ends from hanging the test: after 400 rounds, 16,800
    // units of virtual time, it goes on and the checks decide.
    for (int i = 0; i < 400; ++i) {
      engine_->advanceBy(42);
      // Both counts must be zero, since a transfer that has ended may leave a picture still to be
      // dealt with.
      if (fetcher_->activeCount() == 0 && host_->promotion().pendingDownloads() == 0) break;
      fetcher_->waitForActivity(20);
      host_->promotion().waitForPictures(20);
    }
    // One more step of the clock after the loop, so that the host can act on what came in last.
    engine_->advanceBy(42);
  }
  // A start on the same data directory, up to the settled title.
  void run() {
    // The first call in a test starts the host and later ones restart it, so the number of run()
    // calls is the number of runs the save file has seen.
    if (host_)
      restart();
    else
      start();
    toTitle();
    settle();
  }
  // A failed ASSERT in a helper leaves only the helper, not the test; the test then goes on and
  // fails at its own checks.
  void toLevelSelect() {
    host_->LangEnter = true;
    ASSERT_TRUE(tap("Titlecontinue34"));
    ASSERT_EQ(host_->screenLabel(), "levelselect");
    // Entering this page asks for the version feed, so the answer has to be in before a test looks
    // for the notice.
    settle();
  }
  // False for an object that does not exist as well as for a hidden one, so a misspelt path would
  // satisfy an EXPECT_FALSE.
  bool shown(const std::string& path) const {
    auto* object = find(path);
    return object && object->effectivelyVisible();
  }
  std::string savedText(const char* key) const {
    auto record = savedRecord();
    const amf3::Value* value = record ? record->get(key) : nullptr;
    // The marker keeps a missing record, key or string apart from a text that was saved empty.
    return value && value->isString() ? value->asString() : "<none>";
  }
  std::int64_t savedInt(const char* key) const {
    auto record = savedRecord();
    // -1 marks a missing record or number, so an expected 0 proves that the counter was really
    // written.
    return record ? record->value(key).asInt(-1) : -1;
  }
  bool savedBool(const char* key) const {
    auto record = savedRecord();
    return record && record->value(key).asBool(false);
  }
  // Null if the holder is missing, has no child named "picture", or has one that is not a bitmap.
  const engine::Bitmap* pictureIn(const std::string& path) const {
    auto* holder = find(path);
    return holder ? dynamic_cast<const engine::Bitmap*>(holder->childByName("picture")) : nullptr;
  }
  // Counts by exact action text within the one category, so an event with another action leaves
  // the result unchanged.
  int moreGamesEvents(const std::string& action) const {
    int n = 0;
    for (const auto& e : analytics_->events)
      n += e.category == "Quarrowin-MoreGamesClicked" && e.action == action ? 1 : 0;
    return n;
  }

  // Declared first and therefore destroyed last, after the fetcher that talks to it.
  testsupport::HttpsTestServer server_;
  std::unique_ptr<platform::HttpsFetcher> fetcher_;
  std::shared_ptr<platform::RecordingBrowser> browser_;
};

// Gives 0 for text that does not decode, which cannot equal the expected size of a picture.
std::size_t decodedSize(const std::string& text) {
  auto bytes = promotion::decodeBase64(text);
  return bytes ? bytes->size() : 0;
}

TEST_F(PromotionWiring, AnnouncementIsTakenAndItsPicturesCached) {
  server_.serve(kFeedPath, feed("20240501"));
  servePictures();
  run();
  EXPECT_EQ(server_.requestCount(kFeedPath), 1);
  EXPECT_EQ(host_->timeString, "20240501");
  EXPECT_EQ(savedText("timeString"), "20240501");
  EXPECT_EQ(savedText("gameNameAir"), kOtherGame);
  EXPECT_EQ(savedText("outnow_airId"), std::string(kOtherGame) + ".out");
  EXPECT_EQ(savedInt("newgame_num"), 0);
  // What is cached is the picture's pixels at a fixed size, in Base64, and not the downloaded
  // file, so the length is known in advance whatever the compression.
  EXPECT_EQ(decodedSize(savedText("encoded1")), promotion::cachePixelBytes(promotion::kIconSize));
  EXPECT_EQ(decodedSize(savedText("encoded2")), promotion::cachePixelBytes(promotion::kBannerSize));

  // The icon arrived while the title shows: on the out-now button at 8, 50, 120 x 120.
  ASSERT_TRUE(shown("outNow_btn"));
  // The image keeps its 144 pixels and is only drawn at 120 x 120, hence the separate checks of
  // image and artRect.
  const engine::Bitmap* icon = pictureIn("outNow_btn");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->image()->width, 144);
  EXPECT_EQ(icon->x, 8);
  EXPECT_EQ(icon->y, 50);
  EXPECT_EQ(icon->artRect().w, 120);
  EXPECT_EQ(icon->artRect().h, 120);

  ASSERT_TRUE(tap("outNow_btn"));
  ASSERT_EQ(browser_->opened().size(), 1u);
  // The button opens the game of NewAirId; outnow_airId, which ends in ".out" here, is saved but
  // not used for this address.
  EXPECT_EQ(browser_->opened()[0], host_->setting("store_base") + kOtherGame);
  EXPECT_EQ(moreGamesEvents("outnow===0"), 1);
}

// Three runs on one save file: the first downloads, the second has no network and shows the cached
// pictures, the third sees the same stamp again.
TEST_F(PromotionWiring, PicturesComeOnceAndFromTheSaveFileWithoutNetwork) {
  server_.serve(kFeedPath, feed("7"));
  servePictures();
  run();
  toLevelSelect();
  EXPECT_FALSE(shown("newGame_panel"));  // the run of the first visit
  std::string icon = savedText("encoded1"), banner = savedText("encoded2");

  offline();
  run();
  EXPECT_TRUE(shown("internetPopup"));
  ASSERT_TRUE(shown("outNow_btn"));
  ASSERT_NE(pictureIn("outNow_btn"), nullptr);
  // The warning stands over the page until it is closed.
  ASSERT_TRUE(tap("internetPopup/btnClose"));
  toLevelSelect();
  ASSERT_TRUE(shown("newGame_panel"));
  const engine::Bitmap* shownBanner = pictureIn("newGame_panel/Mc");
  ASSERT_NE(shownBanner, nullptr);
  EXPECT_EQ(shownBanner->image()->width, 622);
  EXPECT_EQ(shownBanner->image()->height, 478);

  online();
  run();  // the same stamp: the feed is read, the pictures are not fetched again
  // Two and not three: the offline run was pointed at another address and never reached this
  // server.
  EXPECT_EQ(server_.requestCount(kFeedPath), 2);
  EXPECT_EQ(server_.requestCount(kIconPath), 1);
  EXPECT_EQ(server_.requestCount(kBannerPath), 1);
  EXPECT_EQ(savedText("encoded1"), icon);
  EXPECT_EQ(savedText("encoded2"), banner);
}

// A later announcement while the pictures of an earlier one are still on their way (here
// slow to arrive): the earlier ones, arriving last, must not replace the later ones.
TEST_F(PromotionWiring, PicturesOfAReplacedAnnouncementAreDropped) {
  // No feed is served, so the host reaches the title without an announcement and the two below are
  // the first it handles.
  run();
  const std::string late = "/pictures/late", early = "/pictures/early";
  testsupport::Reply slow;
  // Small chunks with a pause after each make the earlier pictures finish behind the later ones,
  // which are sent at once.
  slow.delivery = testsupport::Reply::Delivery::SlowChunks;
  slow.chunkBytes = 1024;
  slow.chunkDelay = std::chrono::milliseconds(5);
  // One flat colour against the gradient: the dimensions are equal, so the cached pixels alone
  // tell which announcement they came from.
  const auto red = [](int, int) { return promotion_test::Rgba{255, 0, 0, 255}; };
  slow.body = asText(makePng(144, 144, red));
  server_.serve(early + ".png", slow);
  slow.body = asText(makeJpeg(622, 478, red));
  server_.serve(early + ".jpg", slow);
  server_.serve(late + ".png", asText(makePng(144, 144, gradient)));
  server_.serve(late + ".jpg", asText(makeJpeg(622, 478, gradient)));
  const auto announcement = [&](const std::string& stamp, const std::string& pictures) {
    promotion::NewGameAnnouncement feed;
    feed.NewAirId = kOtherGame;
    feed.Newimgurl144 = server_.url(pictures + ".png");
    feed.Newimgurl622 = server_.url(pictures + ".jpg");
    feed.timestr = stamp;
    return feed;
  };
  // Handed over directly, one right after the other, so the second replaces the first before the
  // clock has moved.
  host_->promotion().processXML(announcement("1", early));
  host_->promotion().processXML(announcement("2", late));
  settle();
  // Shows that the earlier icon was really asked for; otherwise the test would pass without any
  // race.
  EXPECT_EQ(server_.requestCount(early + ".png"), 1);
  EXPECT_EQ(savedText("timeString"), "2");
  // Compared whole, not printed: a failure would print megabytes.
  const auto cacheOf = [](const std::vector<std::uint8_t>& picture, promotion::PictureSize size) {
    return promotion::cacheTextFromDownload(picture, size).value_or("");
  };
  EXPECT_TRUE(savedText("encoded1") == cacheOf(makePng(144, 144, gradient), promotion::kIconSize))
      << "the icon of the replaced announcement was cached";
  EXPECT_TRUE(savedText("encoded2") ==
              cacheOf(makeJpeg(622, 478, gradient), promotion::kBannerSize))
      << "the banner of the replaced announcement was cached";
}

// The first visit saves newGift and keeps the panel away for that whole run, even when the page is
// left for a level and entered again.
TEST_F(PromotionWiring, FirstRunNeverShowsThePanel) {
  server_.serve(kFeedPath, feed("1"));
  servePictures();
  run();
  toLevelSelect();
  EXPECT_TRUE(savedBool("newGift"));
  EXPECT_FALSE(shown("newGame_panel"));
  ASSERT_TRUE(tap("b1"));
  ASSERT_TRUE(tap("MainMeneumc"));
  EXPECT_FALSE(shown("newGame_panel"));
}

TEST_F(PromotionWiring, ThreeClosesOverThreeRunsEndThePanel) {
  server_.serve(kFeedPath, feed("1"));
  servePictures();
  run();
  toLevelSelect();
  // The panel cannot show in the first run, so close number 1 happens in run 2, which is why the
  // message prints close + 1.
  for (int close = 1; close <= 3; ++close) {
    run();
    toLevelSelect();
    ASSERT_TRUE(shown("newGame_panel")) << "run " << close + 1;
    EXPECT_TRUE(dynamic_cast<engine::LocalizedTextClip*>(find("newGame_panel/play_Game")));
    ASSERT_TRUE(tap("newGame_panel/closebtn"));
    EXPECT_FALSE(shown("newGame_panel"));
    // The count is saved at each close, and that is what carries it over the restarts: 1, 2, 3.
    EXPECT_EQ(savedInt("newgame_num"), close);
    // Dismissed for the rest of this run.
    ASSERT_TRUE(tap("b2"));
    ASSERT_TRUE(tap("MainMeneumc"));
    EXPECT_FALSE(shown("newGame_panel"));
  }
  run();
  toLevelSelect();
  // With three closes saved, the fifth run no longer shows the panel although the announcement is
  // unchanged.
  EXPECT_FALSE(shown("newGame_panel"));

  // A new announcement starts the count again.
  server_.serve(kFeedPath, feed("2"));
  // The new stamp sets the counter back to 0. newGift stays saved, so the panel shows in this very
  // run.
  run();
  EXPECT_EQ(savedInt("newgame_num"), 0);
  toLevelSelect();
  EXPECT_TRUE(shown("newGame_panel"));
}

TEST_F(PromotionWiring, PlayingOnceEndsThePanel) {
  server_.serve(kFeedPath, feed("1"));
  servePictures();
  run();
  toLevelSelect();
  // A second run is needed because the panel stays hidden in the first.
  run();
  toLevelSelect();
  ASSERT_TRUE(tap("newGame_panel/play_Game"));
  EXPECT_FALSE(shown("newGame_panel"));
  // Both flags have to reach the save file, since the next run must know that the offer was taken.
  EXPECT_TRUE(savedBool("newgame_opened"));
  EXPECT_TRUE(savedBool("newgame_var"));
  ASSERT_EQ(browser_->opened().size(), 1u);
  EXPECT_EQ(browser_->opened()[0], host_->setting("store_base") + kOtherGame);
  EXPECT_EQ(moreGamesEvents("promotion===0"), 1);
  run();
  toLevelSelect();
  EXPECT_FALSE(shown("newGame_panel"));
}

TEST_F(PromotionWiring, EmptyGameLeadsToTheStoreSearch) {
  // An empty id would leave the bare store address, so both the title's button and the panel fall
  // back to the store search and report "store" as their action.
  server_.serve(kFeedPath, feed("1", ""));
  servePictures();
  run();
  toLevelSelect();
  run();
  ASSERT_TRUE(tap("outNow_btn"));
  toLevelSelect();
  ASSERT_TRUE(tap("newGame_panel/play_Game"));
  ASSERT_EQ(browser_->opened().size(), 2u);
  EXPECT_EQ(browser_->opened()[0], host_->setting("store_search"));
  EXPECT_EQ(browser_->opened()[1], host_->setting("store_search"));
  EXPECT_EQ(moreGamesEvents("store===0"), 2);
}

TEST_F(PromotionWiring, FeedNamingThisGameShowsNoBanner) {
  // The id in the feed is that of the host's own application, so the banner is withheld although
  // its picture is served.
  server_.serve(kFeedPath, feed("1", "air.com.quarrowin.escape"));
  servePictures();
  run();
  toLevelSelect();
  run();
  toLevelSelect();
  // By the counting rule the panel still shows, without a picture.
  EXPECT_TRUE(shown("newGame_panel"));
  EXPECT_EQ(pictureIn("newGame_panel/Mc"), nullptr);
}

// The same kind of link on two pages: the title's opens the store silently, the level select's
// also sends an event. That is why Mossgate, opened from the title, is counted 0 times and
// Tidewick once.
TEST_F(PromotionWiring, MoreGamesLinksOpenTheStoreAndTheLevelSelectReports) {
  run();
  ASSERT_TRUE(tap("mcmorebtn2"));
  ASSERT_TRUE(tap("panel2/v2"));
  EXPECT_EQ(analytics_->count("Quarrowin-MoreGamesClicked"), 0);  // the title's panel reports none
  ASSERT_TRUE(tap("mcClose12"));  // the panel stands over the page until it is closed
  toLevelSelect();
  ASSERT_TRUE(tap("mcmorebtn"));
  ASSERT_TRUE(tap("panel1/i3"));
  ASSERT_EQ(browser_->opened().size(), 2u);
  EXPECT_EQ(browser_->opened()[0], host_->setting("store_base") + "air.com.quarrowin.mossgate");
  EXPECT_EQ(browser_->opened()[1], host_->setting("store_base") + "air.com.quarrowin.tidewick");
  EXPECT_EQ(moreGamesEvents("recommented-Tidewick===0"), 1);
  EXPECT_EQ(moreGamesEvents("recommented-Mossgate===0"), 0);
}

// The cases are set against the host's own version, 1.4. name becomes the end of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct VersionCase {
  const char* name;
  const char* feedVersion;  // nullptr: not served
  bool shows;
};

class UpdateNoticeCases : public PromotionWiring,
                          public ::testing::WithParamInterface<VersionCase> {};

TEST_P(UpdateNoticeCases, ShowsOnlyForANewerVersion) {
  const VersionCase& c = GetParam();
  // Without a version nothing is registered and the server has no such document; the request is
  // still counted, so the check below holds for each case.
  if (c.feedVersion)
    server_.serve(kVersionPath, std::string("<v><New id=\"") + c.feedVersion + "\"/></v>");
  run();
  toLevelSelect();
  EXPECT_EQ(server_.requestCount(kVersionPath), 1);
  EXPECT_EQ(shown("updateNotice"), c.shows);
}

INSTANTIATE_TEST_SUITE_P(Versions, UpdateNoticeCases,
                         ::testing::Values(VersionCase{"newer", "1.5", true},
                                           VersionCase{"same", "1.4", false},
                                           VersionCase{"older", "1.3", false},
                                           VersionCase{"empty", "", false},
                                           VersionCase{"missing", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionWiring, UpdateNoticeOpensTheStoreClosesAndAsksAgainOnEachEntry) {
  server_.serve(kVersionPath, "<v><New id=\"2.0\"/></v>");
  run();
  host_->languageButtonChosen(13);  // russian
  toLevelSelect();
  ASSERT_TRUE(shown("updateNotice"));
  auto* txt1 = dynamic_cast<engine::LocalizedTextClip*>(find("updateNotice/txt1"));
  ASSERT_NE(txt1, nullptr);
  // The notice takes its language from the choice made before the page was entered.
  EXPECT_EQ(txt1->currentLabel(), "russian");
  ASSERT_TRUE(tap("updateNotice/goStoreBtn"));
  ASSERT_EQ(browser_->opened().size(), 1u);
  EXPECT_EQ(browser_->opened()[0], host_->_urlStr);
  ASSERT_TRUE(tap("updateNotice/closeBtn"));
  EXPECT_FALSE(shown("updateNotice"));
  // Going into a level and back is a new entry: the feed is asked for a second time, and the
  // notice closed before shows again.
  ASSERT_TRUE(tap("b1"));
  ASSERT_TRUE(tap("MainMeneumc"));
  settle();
  EXPECT_EQ(server_.requestCount(kVersionPath), 2);
  EXPECT_TRUE(shown("updateNotice"));
}

// Feeds and pictures that must change nothing: after a good announcement, a run with the
// bad input keeps the stamp's pictures exactly as cached.
struct BadInput {
  const char* name;
  // Changes what the server answers before the second run. It is given the fixture as well,
  // because a sound feed needs addresses that the fixture builds.
  std::function<void(PromotionWiring&, testsupport::HttpsTestServer&)> serve;
  bool newStamp;  // the feed itself is sound and names a new stamp
};

// The lambdas of the table stand outside the class and cannot call the protected feed(), so
// badFeed passes it on publicly.
class BadInputs : public PromotionWiring, public ::testing::WithParamInterface<BadInput> {
 public:
  std::string badFeed(const std::string& stamp) const { return feed(stamp); }
};

// The first run fills the cache from good input, the second meets the bad one. Both the save file
// and the host's own copies must then hold the same texts as before.
TEST_P(BadInputs, KeepThePreviousCache) {
  server_.serve(kFeedPath, feed("1"));
  servePictures();
  run();
  toLevelSelect();
  const std::string icon = savedText("encoded1"), banner = savedText("encoded2");
  // Without this check an empty cache would compare equal to itself and the test would prove
  // nothing.
  ASSERT_NE(icon, "<none>");

  GetParam().serve(*this, server_);
  run();
  // A sound feed has its stamp stored even if its pictures fail, so the old pictures then stand
  // beside the new stamp "2".
  EXPECT_EQ(savedText("timeString"), GetParam().newStamp ? "2" : "1");
  EXPECT_EQ(savedText("encoded1"), icon);
  EXPECT_EQ(savedText("encoded2"), banner);
  EXPECT_EQ(*host_->encoded1, icon);
  EXPECT_EQ(*host_->encoded2, banner);
  toLevelSelect();
  // The panel offers the picture it had, never a broken one.
  ASSERT_TRUE(shown("newGame_panel"));
  ASSERT_NE(pictureIn("newGame_panel/Mc"), nullptr);
  EXPECT_EQ(pictureIn("newGame_panel/Mc")->image()->width, 622);
}

std::string bigPng(int w, int h) { return asText(makePng(w, h, gradient)); }

INSTANTIATE_TEST_SUITE_P(
    Feeds, BadInputs,
    ::testing::Values(
        BadInput{"not_xml",
                 [](PromotionWiring&, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, "{\"NewAirId\": \"x\", \"timestr\": \"2\"}");
                 },
                 false},
        BadInput{"no_stamp",
                 [](PromotionWiring&, testsupport::HttpsTestServer& s) {
                   // Well-formed XML without timestr: lacking a stamp, it must not count as a new
                   // announcement.
                   s.serve(kFeedPath, "<alert><NewAirId id=\"air.x\"/></alert>");
                 },
                 false},
        BadInput{"huge_feed",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   // The parameter is typed as the base class, but this suite runs its tests on
                   // BadInputs objects, so the cast down is valid.
                   std::string f = static_cast<BadInputs&>(t).badFeed("2");
                   // The closing tag "</alert>" has 8 characters, so the padding goes in just
                   // before it. The feed stays well formed and differs only in its length.
                   f.insert(f.size() - 8, "<pad id=\"" + std::string(200'000, 'x') + "\"/>");
                   s.serve(kFeedPath, f);
                 },
                 false},
        BadInput{"server_error",
                 [](PromotionWiring&, testsupport::HttpsTestServer& s) {
                   testsupport::Reply r;
                   r.status = 500;
                   s.serve(kFeedPath, r);
                 },
                 false},
        BadInput{"missing_pictures",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, static_cast<BadInputs&>(t).badFeed("2"));
                   testsupport::Reply r;
                   r.status = 404;
                   s.serve(kIconPath, r);
                   s.serve(kBannerPath, r);
                 },
                 true},
        BadInput{"not_images",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, static_cast<BadInputs&>(t).badFeed("2"));
                   // Answered as a normal, successful reply, so the body has to be recognised as
                   // no picture by its content.
                   s.serve(kIconPath, "<html>moved</html>");
                   s.serve(kBannerPath, std::string(5000, '\xff'));
                 },
                 true},
        BadInput{"truncated_pictures",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, static_cast<BadInputs&>(t).badFeed("2"));
                   std::string png = bigPng(144, 144);
                   // Here the reply is complete and the file inside it is cut in half; the banner
                   // below is the opposite case, a sound file whose transfer breaks off after a
                   // third.
                   s.serve(kIconPath, png.substr(0, png.size() / 2));
                   testsupport::Reply r;
                   r.body = asText(makeJpeg(622, 478, gradient));
                   r.delivery = testsupport::Reply::Delivery::Truncated;
                   r.sentBytes = r.body.size() / 3;
                   s.serve(kBannerPath, r);
                 },
                 true},
        BadInput{"enormous_pictures",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, static_cast<BadInputs&>(t).badFeed("2"));
                   // A small file that declares 60000 x 60000 pixels: at four bytes each, a
                   // decoder that believed it would ask for 14.4 billion bytes.
                   s.serve(kIconPath, asText(promotion_test::withDeclaredSize(
                                          makePng(144, 144, gradient), 60000, 60000)));
                   // 6 MiB that are no picture at all, which tests the size of the download and
                   // not of the image.
                   s.serve(kBannerPath, std::string(6u * 1024u * 1024u, 'x'));
                 },
                 true},
        BadInput{"decompression_bombs",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, static_cast<BadInputs&>(t).badFeed("2"));
                   // 7 << 29 is 3,758,096,384 bytes, or 3.5 GiB, while 144 rows of 1 + 144 * 4
                   // bytes need 83,088. The declared size is right, so it gives no warning.
                   s.serve(kIconPath, asText(promotion_test::makeInflationBomb(
                                          144, 144, std::uint64_t{7} << 29)));
                   // The ten scans of the original and 480 more make 490 passes over a picture
                   // whose dimensions are the expected ones: the cost lies in time, not in memory.
                   s.serve(kBannerPath,
                           asText(promotion_test::withRepeatedFirstScan(
                               promotion_test::makeProgressiveJpeg(622, 478, gradient), 480)));
                 },
                 true},
        BadInput{"other_dimensions",
                 [](PromotionWiring& t, testsupport::HttpsTestServer& s) {
                   s.serve(kFeedPath, static_cast<BadInputs&>(t).badFeed("2"));
                   s.serve(kIconPath, bigPng(100, 144));
                   // The banner's sides are swapped: 478 x 622 has the same 297,316 pixels as 622
                   // x 478, so comparing the amount of data would not notice it.
                   s.serve(kBannerPath, bigPng(478, 622));
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host::test
