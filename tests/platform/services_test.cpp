/*
 * Checks the desktop versions of the game's outside services: analytics, rating, reachability,
 * social and adverts, and the set of them built from settings. Pages that would open go to a
 * RecordingBrowser, so tests compare addresses instead of launching anything. Social answers and
 * full-screen adverts arrive on a later engine tick, so those tests make a request, check that
 * nothing has happened yet, call advanceBy and then look at what was collected.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "platform/desktop_services.h"
#include "platform/offscreen.h"
#include "platform/settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Analytics, LinesHoldExactlyTheFieldsWithQuotesEscaped) {
  EXPECT_EQ(analyticsStartLine("UA-1"), R"({"kind":"start","tracker":"UA-1"})");
  EXPECT_EQ(analyticsScreenViewLine("Quarrowin-homes Screen"),
            R"({"kind":"screenView","name":"Quarrowin-homes Screen"})");
  EXPECT_EQ(analyticsEventLine("Quarrowin-Levelloading", "Level41", "LevelNum41", 41),
            R"({"kind":"event","category":"Quarrowin-Levelloading","action":"Level41",)"
            R"("label":"LevelNum41","value":41})");
  EXPECT_EQ(analyticsEventLine("a\"b", "back\\slash", "line\nbreak\x01", -3),
            R"({"kind":"event","category":"a\"b","action":"back\\slash",)"
            R"("label":"line\nbreak\u0001","value":-3})");
  // Text outside ASCII passes through as it is, with only the surrounding quotes added.
  EXPECT_EQ(jsonQuoted("\u0645\u0631\u062d\u0628\u0627"), "\"\u0645\u0631\u062d\u0628\u0627\"");
}

TEST(Analytics, FileGetsOneLinePerRecordAppendedAcrossRuns) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("quarrowin_analytics_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "analytics.jsonl";
  {
    FileAnalytics analytics(file);
    analytics.screenView("Quarrowin-homes Screen");
    analytics.event("Quarrowin-dailygiftOpen", "Gift50", "Gift-Other", 75);
  }
  // The first FileAnalytics is gone by now, so this one stands for a later run. Opening the file
  // must append to it: truncating would leave one line instead of three.
  FileAnalytics(file).event("Quarrowin-LevelComplete", "Level1", "LevelNum1", 1);
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       analyticsScreenViewLine("Quarrowin-homes Screen"),
                       analyticsEventLine("Quarrowin-dailygiftOpen", "Gift50", "Gift-Other", 75),
                       analyticsEventLine("Quarrowin-LevelComplete", "Level1", "LevelNum1", 1)}));
  fs::remove_all(dir);
}

TEST(Analytics, AnUnwritableFileLosesOnlyTheDiskCopy) {
  // The parent directory does not exist, so the file cannot be created. The record must still be
  // found in lines(), which is kept in memory.
  FileAnalytics analytics("/nonexistent-dir/analytics.jsonl");
  analytics.screenView("x");
  EXPECT_EQ(analytics.lines().size(), 1u);
}

TEST(Services, MissingServicesAreSilentNoOps) {
  // Nothing is assigned here, yet every service can be called through the arrow without a null
  // check. offered() is how a caller tells a missing service from a real one.
  Services none;
  EXPECT_FALSE(none.analytics.offered());
  none.analytics->event("c", "a", "l", 1);
  none.push->init("id", "sender", true);
  EXPECT_FALSE(none.push->available());
  EXPECT_FALSE(none.rating->wasRated());
  none.rating->prompt("t", "m");
  EXPECT_FALSE(none.social->isSupported());
  bool called = false;
  // A missing social service never answers, so a caller must not wait for this callback.
  // Reachability, in contrast, defaults to true, so a missing service does not make the game think
  // it is offline.
  none.social->share({}, [&](ShareResult) { called = true; });
  none.adverts->loadRewardedVideo("unit", true);
  EXPECT_TRUE(none.reachability->isReachable());
  EXPECT_FALSE(called);
}

TEST(Services, RatingIsAskedUntilRatedAndOpensThePage) {
  auto browser = std::make_shared<RecordingBrowser>();
  DesktopRating rating(browser, "https://store.example/rate");
  rating.create("", "Rate This App", "If you like this app, Please rate it 5 stars!");
  rating.setAutoPrompt(false);
  EXPECT_TRUE(rating.created());
  EXPECT_FALSE(rating.autoPrompt());
  EXPECT_FALSE(rating.wasRated());
  rating.prompt("Rate This App", "Please rate this if you like it!");
  ASSERT_EQ(rating.prompts().size(), 1u);
  EXPECT_EQ(rating.prompts()[0].message, "Please rate this if you like it!");
  // rate() both marks the game as rated and opens the page given to the constructor; prompt()
  // before it only adds to the list of prompts as far as this test looks.
  rating.rate();
  EXPECT_TRUE(rating.wasRated());
  EXPECT_EQ(browser->opened(), (std::vector<std::string>{"https://store.example/rate"}));
}

TEST(Services, ReachabilityReportsOnlyRealChanges) {
  DesktopReachability reachability(false);
  std::vector<bool> heard;
  reachability.onChange([&](bool r) { heard.push_back(r); });
  // Starting from false, the four calls are false, true, true, false. The first and third repeat
  // the current state and are not heard, which leaves true and then false.
  reachability.setReachable(false);
  reachability.setReachable(true);
  reachability.setReachable(true);
  reachability.setReachable(false);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Services made inside a test are locals, so they are destroyed before the engine and browser held
// by this fixture.
class EngineServicesTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  std::shared_ptr<RecordingBrowser> browser = std::make_shared<RecordingBrowser>();
};

TEST_F(EngineServicesTest, SocialAnswersAfterTheRequestOnTheNextTick) {
  // postOnEngine hands the answers to the engine, so a callback never runs inside the call that
  // asked for it. That is why logins is still empty until the tick.
  DesktopSocial social(browser, postOnEngine(engine));
  std::vector<LoginResult> logins;
  social.login("public_profile", [&](LoginResult r) { logins.push_back(r); });
  EXPECT_TRUE(logins.empty());
  engine.advanceBy(1);
  EXPECT_EQ(logins, (std::vector<LoginResult>{LoginResult::LoggedIn}));
  EXPECT_TRUE(social.isLoggedIn());

  std::vector<ShareResult> shares;
  auto record = [&](ShareResult r) { shares.push_back(r); };
  social.share({"Quarrowin", "I Like this Game", "https://store.example/app", "pic"}, record);
  // The chosen result applies to the next share only: the second share is cancelled, while the
  // third fails because of its address. Only the finished one opens a page, but shares() lists all
  // three requests.
  social.setNextShareResult(ShareResult::Cancelled);
  social.share({"Quarrowin", "I Like this Game", "https://store.example/app", "pic"}, record);
  social.share({"Quarrowin", "I Like this Game", "not a web address", "pic"}, record);
  EXPECT_TRUE(shares.empty());
  engine.advanceBy(1);
  EXPECT_EQ(shares, (std::vector<ShareResult>{ShareResult::Finished, ShareResult::Cancelled,
                                              ShareResult::Failed}));
  EXPECT_EQ(browser->opened(), (std::vector<std::string>{"https://store.example/app"}));
  EXPECT_EQ(social.shares().size(), 3u);
}

// Collects advert callbacks as words in the order they arrive, so a test can compare a whole
// sequence at once. The callbacks hold a pointer to this object, so it must neither move nor go
// away while they may still be called.
struct AdvertLog {
  std::vector<std::string> events;
  AdvertListeners listeners() {
    return {[this] { events.push_back("presented"); }, [this] { events.push_back("dismissed"); },
            [this] { events.push_back("rewarded"); }};
  }
};

// Closes the advert as a player would, with a press and a release at one point inside the button,
// converted from the button's own coordinates to the stage's. A failed ASSERT_NE leaves only this
// helper, and the calling test carries on.
void clickClose(engine::Engine& engine) {
  auto* close = engine.stage().findDescendant("advertClose");
  ASSERT_NE(close, nullptr);
  engine::Point p = close->localToStage({10, 10});
  engine.pointerDown(p);
  engine.pointerUp(p);
}

TEST_F(EngineServicesTest, InterstitialShowsOnTheNextTickAboveTheGameAndCloses) {
  DesktopAdverts adverts(engine);
  AdvertLog log;
  adverts.setListeners(log.listeners());
  engine.stage().addChild(engine::make<engine::DisplayObject>());
  adverts.loadInterstitial("unit", true);
  EXPECT_FALSE(adverts.screenShown());
  engine.advanceBy(1);
  ASSERT_TRUE(adverts.screenShown());
  EXPECT_EQ(log.events, (std::vector<std::string>{"presented"}));
  // Something the game adds later still lies under the advert once a frame ticks.
  engine.stage().addChild(engine::make<engine::DisplayObject>());
  engine.advanceBy(100);
  // The last child is drawn on top, so the panel must have moved back behind the newly added
  // object in the list, to its end.
  EXPECT_EQ(engine.stage().children().back().get(), adverts.panel());
  // The panel covers the game: a tap lands on the advert.
  EXPECT_NE(engine.hitTest({240, 400}), nullptr);
  // This request comes while an advert is showing and is dropped rather than queued: the log below
  // holds one "presented" and the panel is gone after a single close.
  adverts.loadInterstitial("unit", true);  // one at a time
  engine.advanceBy(1);
  clickClose(engine);
  EXPECT_FALSE(adverts.screenShown());
  EXPECT_EQ(engine.stage().findDescendant("advertPanel"), nullptr);
  EXPECT_EQ(log.events, (std::vector<std::string>{"presented", "dismissed"}));
  engine.advanceBy(1);
}

TEST_F(EngineServicesTest, RewardedVideoPaysOnlyWhenClosedAfterBeingShown) {
  DesktopAdverts adverts(engine);
  AdvertLog log;
  adverts.setListeners(log.listeners());
  adverts.loadRewardedVideo("unit", true);
  adverts.loadRewardedVideo("unit", true);  // while loading: ignored
  engine.advanceBy(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"presented"}));
  clickClose(engine);
  // The reward is reported before the dismissal, so a listener that resumes the game on
  // "dismissed" already knows about it.
  EXPECT_EQ(log.events, (std::vector<std::string>{"presented", "rewarded", "dismissed"}));
  // With false as the second argument the video is not shown on the tick, and the log stays at
  // three events.
  adverts.loadRewardedVideo("unit", false);
  engine.advanceBy(1);
  EXPECT_FALSE(adverts.screenShown());
  EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(EngineServicesTest, AdvertsFailSilentlyWithoutUnitOrNetwork) {
  bool online = false;
  // The lambda reads online by reference, so changing the variable later changes what the adverts
  // see.
  DesktopAdverts adverts(engine, [&] { return online; });
  AdvertLog log;
  adverts.setListeners(log.listeners());
  adverts.initialise("banner");
  adverts.showBanner();
  adverts.loadInterstitial("unit", true);
  // The network returns before the tick, yet the interstitial asked for while offline must not
  // appear: the request was dropped, not kept for later. The video after it fails for another
  // reason, its empty unit.
  online = true;
  adverts.loadRewardedVideo("", true);
  engine.advanceBy(1);
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(adverts.bannerShown());
  adverts.showBanner();  // the network is back
  EXPECT_TRUE(adverts.bannerShown());
  adverts.showBanner();
  // Showing the banner twice must leave one banner on the stage, not two.
  EXPECT_EQ(engine.stage().children().size(), 1u);
}

TEST_F(EngineServicesTest, BannerIsDrawnAtTheTopAndLetsTapsThrough) {
  DesktopAdverts adverts(engine);
  adverts.initialise("banner");
  adverts.showBanner();
  Offscreen surface(480, 800);
  surface.render(engine);
  // Opaque black is what the surface holds where nothing is drawn. The samples lie near the left
  // and right edges of the 480 wide stage, just inside the banner's height, and then just below
  // it.
  EXPECT_NE(surface.pixel(5, 5), 0xff000000u);
  EXPECT_NE(surface.pixel(470, DesktopAdverts::kBannerHeight - 5), 0xff000000u);
  EXPECT_EQ(surface.pixel(5, DesktopAdverts::kBannerHeight + 5), 0xff000000u);
  EXPECT_EQ(engine.hitTest({100, 20}), nullptr);
}

TEST_F(EngineServicesTest, DesktopSetFollowsTheSettings) {
  Settings settings;
  settings.set("network", "off");
  settings.set("store_page", "https://store.example/mine");
  Services services = makeDesktopServices(engine, settings, {}, browser);
  EXPECT_TRUE(services.analytics.offered());
  EXPECT_FALSE(services.reachability->isReachable());
  services.adverts->loadInterstitial("unit", true);
  engine.advanceBy(1);
  // The set exposes only the service interfaces, so the test casts down to the desktop classes to
  // read screenShown() and to switch the network.
  auto adverts = std::dynamic_pointer_cast<DesktopAdverts>(services.adverts.get());
  ASSERT_TRUE(adverts);
  EXPECT_FALSE(adverts->screenShown());
  // The adverts follow the reachability service of the same set: once it reports true, the same
  // interstitial request that failed above succeeds.
  std::dynamic_pointer_cast<DesktopReachability>(services.reachability.get())->setReachable(true);
  services.adverts->loadInterstitial("unit", true);
  engine.advanceBy(1);
  EXPECT_TRUE(adverts->screenShown());
  services.rating->openRatingPage();
  EXPECT_EQ(browser->opened(), (std::vector<std::string>{"https://store.example/mine"}));
}

}  // namespace
}  // namespace platform
