/*
 * Plays the host's level page on a virtual clock against real module files, opened from a folder
 * or downloaded over HTTPS from a loopback server. A test picks a level with chooseLevel, then
 * moves the engine forward until loadedLevelNumber turns from 0 to that level or the error notice
 * appears with its retry button. After a load, the tests drive the level through its controller
 * and compare the host's screen, save record and analytics with what the step should have left.
 * Changes to the host's environment go into configure_ before chooseLevel, and the download tests
 * also have to give the network real time.
 */
#include <sodium.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/localized_text_clip.h"
#include "host/loader/load_failure.h"
#include "host/strings/host_strings.h"
#include "platform/net/fetcher.h"
#include "platform/net/module_signature.h"
#include "tests/host/host_fixture.h"
#include "tests/support/https_test_server.h"

namespace host::test {
namespace {

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up later,
// as a module that will not load.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each folder holds its own build of a module under the file name the host asks for, so the folder
// alone picks how the module behaves.
std::filesystem::path modules(const char* folder) {
  return std::filesystem::path(HOST_TEST_MODULES) / folder;
}

class LevelPageTest : public HostFixture {
 protected:
  // An object that does not exist counts as not shown. Just the object's own flag is read, so a
  // visible child of a hidden parent still counts as shown.
  bool shown(const std::string& path) const {
    auto* object = find(path);
    return object && object->visible;
  }
  // The cast is not checked: LoaderBar1 must be on the stage and be a Clip, so call this only
  // while the level page is up.
  int animationFrame() const {
    return dynamic_cast<engine::Clip*>(find("LoaderBar1"))->currentFrame();
  }
  // Runs frame by frame until the level is loaded or the limit passes.
  void runUntilLoaded(int limitMs) {
    // The limit is virtual time in steps of 42 ms: 2000 allows 48 steps, or 2016 ms. Reaching it
    // is not reported, so callers check loadedLevelNumber themselves.
    for (int t = 0; t < limitMs && host_->loadedLevelNumber() == 0; t += 42) engine_->advanceBy(42);
  }
};

// Follows one installed load tick by tick, to pin down the frame of the animation at which the
// level comes in and what the host has set up by then.
TEST_F(LevelPageTest, InstalledLevelLoadsAtFrame22OfTheAnimation) {
  chooseLevel(41);
  EXPECT_EQ(host_->urlstr, "Game41.so");
  EXPECT_TRUE(shown("LoaderBar1"));
  EXPECT_FALSE(shown("LoaderBar"));
  EXPECT_TRUE(adverts_->interstitials.empty());
  // Leaves the loop with the animation on frame 21, so that the one tick after it lands on 22 and
  // has to complete the load by itself.
  while (animationFrame() < 21) {
    EXPECT_EQ(host_->loadedLevelNumber(), 0) << animationFrame();
    engine_->tickFrame();
  }
  engine_->tickFrame();
  EXPECT_EQ(animationFrame(), 22);
  EXPECT_EQ(host_->loadedLevelNumber(), 41);
  ASSERT_TRUE(host_->MainRefMc);
  EXPECT_EQ(host_->MainRefMc->parent(), host_->MC1.get());
  auto* controller = host_->levelController();
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->stateValue("getAccessCount").asInt(), 1);
  // The level works on the host's own record for level 41, so what it writes there is what the
  // host later saves.
  EXPECT_EQ(controller->sharedobj.data, host_->Game[41]);
  ASSERT_EQ(analytics_->count("Quarrowin-Levelloading"), 1);
  EXPECT_EQ(analytics_->events.back().action, "Level41");
  EXPECT_EQ(analytics_->events.back().label, "LevelNum41");
  EXPECT_EQ(analytics_->events.back().value, 41);

  // Counting on from 22, 30 ticks would give 52. Reading 45 shows that the animation stops there,
  // and the bar is hidden but still on the stage.
  for (int i = 0; i < 30; ++i) engine_->tickFrame();
  EXPECT_FALSE(shown("LoaderBar1"));
  EXPECT_EQ(animationFrame(), 45);
}

// The value is written through the level's controller and read back from the save record, which
// proves that leaving the level stores what the level changed.
TEST_F(LevelPageTest, MainMenuSavesUnloadsAndReturnsToTheSetPage) {
  chooseLevel(41);
  runUntilLoaded(2000);
  ASSERT_EQ(host_->loadedLevelNumber(), 41);
  host_->levelController()->sharedobj.data->set("saved", "saved");
  std::weak_ptr<contract::LevelRootContract> root = host_->MainRefMc;
  host_->MainMenu();
  EXPECT_EQ(host_->screenLabel(), "g3");
  EXPECT_EQ(host_->loadedLevelNumber(), 0);
  EXPECT_FALSE(host_->MainRefMc);
  EXPECT_EQ(savedRecord()->value("Game41").asObject()->value("saved").asString(), "saved");
}

// The level stays loaded under the language panel: its controller is hidden, then shown again with
// the new language. The access count going from 1 to 2 on the same controller shows a second
// hand-shake without a second load.
TEST_F(LevelPageTest, LanguageChangeInsideTheLevelRunsTheHandShakeAgain) {
  chooseLevel(41);
  runUntilLoaded(2000);
  host_->main_langfun();
  EXPECT_FALSE(host_->levelController()->visible);
  EXPECT_TRUE(shown("languagePanel"));
  EXPECT_TRUE(shown("Titlecontinue5"));
  ASSERT_TRUE(tap("languagePanel/l4"));
  EXPECT_EQ(host_->languge, "french");
  // The button's picture follows the language chosen: tapping l4 puts it on frame 4.
  EXPECT_EQ(dynamic_cast<engine::Clip*>(find("Titlecontinue5"))->currentFrame(), 4);
  ASSERT_TRUE(tap("Titlecontinue5"));
  EXPECT_FALSE(shown("languagePanel"));
  EXPECT_TRUE(host_->levelController()->visible);
  EXPECT_EQ(host_->levelController()->stateValue("getAccessCount").asInt(), 2);
  EXPECT_EQ(host_->levelController()->stateValue("languge").asString(), "french");
  EXPECT_EQ(analytics_->count("Quarrowin-Levelloading"), 2);
}

// The overlay belongs to the level's "cong" screen. It has to survive there as time passes and go
// in two ways: when the level returns to "start", and when the host leaves the level.
TEST_F(LevelPageTest, MoreGamesOverlayGoesWithTheStartScreenOrTheLevel) {
  chooseLevel(41);
  runUntilLoaded(2000);
  auto* controller = host_->levelController();
  controller->gotoAndStop("cong");
  host_->shared_object(41);
  EXPECT_TRUE(shown("socialPopUps"));
  engine::DisplayObject* overlay = controller->childByName("MoreGames");
  ASSERT_TRUE(overlay);
  // The last child is drawn on top, so the overlay covers the level's own artwork.
  EXPECT_EQ(controller->children().back().get(), overlay);
  EXPECT_EQ(overlay->x, 45);
  EXPECT_EQ(overlay->y, 300);
  engine_->advanceBy(200);
  EXPECT_TRUE(controller->childByName("MoreGames"));
  controller->gotoAndStop("start");  // play again
  // The overlay is looked for after 100 ms rather than straight after the jump, which gives the
  // frames that follow time to remove it.
  engine_->advanceBy(100);
  EXPECT_FALSE(controller->childByName("MoreGames"));

  controller->gotoAndStop("cong");
  host_->shared_object(41);
  // Holds the root past MainMenu, which clears MainRefMc, so that its game clip can still be
  // looked at afterwards.
  std::shared_ptr<contract::LevelRootContract> root = host_->MainRefMc;
  host_->MainMenu();
  EXPECT_FALSE(root->gameMc()->childByName("MoreGames"));
}

// Remembers each address with the number of analytics events sent before it.
class OrderBrowser : public platform::Browser {
 public:
  // Keeps a reference to the caller's pointer, not its value, because the browser is made before
  // the host's analytics exist. The pointer must outlive every call to open.
  explicit OrderBrowser(const FakeAnalytics*& analytics) : analytics_(analytics) {}
  bool open(const std::string& url) override {
    opened.push_back({url, analytics_ ? analytics_->events.size() : 0});
    return true;
  }
  std::vector<std::pair<std::string, std::size_t>> opened;

 private:
  const FakeAnalytics*& analytics_;
};

// The browser has to be in configure_ before chooseLevel, and the analytics pointer is filled in
// once the level is loaded. An event count of N at the moment of opening, with N events in the
// list afterwards, shows that nothing was sent after the address was opened.
TEST_F(LevelPageTest, MoreGamesOverlayLinksReportTheLevelThenOpenTheStoreWithoutAHand) {
  const FakeAnalytics* analytics = nullptr;
  auto browser = std::make_shared<OrderBrowser>(analytics);
  configure_ = [browser](HostEnvironment& env) { env.browser = browser; };
  chooseLevel(41);
  runUntilLoaded(2000);
  analytics = analytics_.get();
  auto* controller = host_->levelController();
  ASSERT_TRUE(controller);
  controller->gotoAndStop("cong");
  host_->shared_object(41);
  auto* overlay = controller->childByName("MoreGames");
  ASSERT_TRUE(overlay);
  for (int i = 1; i <= 4; ++i) {
    auto* link = overlay->childByName("link" + std::to_string(i));
    ASSERT_TRUE(link) << i;
    EXPECT_FALSE(link->handCursor) << i;
  }
  ASSERT_TRUE(tap("MoreGames/link2"));
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_EQ(browser->opened[0].first, host_->setting("store_base") + "air.com.quarrowin.mossgate");
  ASSERT_FALSE(analytics_->events.empty());
  const RecordedEvent& e = analytics_->events.back();
  EXPECT_EQ(e.category, "Quarrowin-MoreGamesClicked");
  EXPECT_EQ(e.action, "cong-Mossgate===41");
  EXPECT_EQ(e.label, "LevelNum41");
  EXPECT_EQ(e.value, 41);
  // The event went out before the address was opened.
  EXPECT_EQ(browser->opened[0].second, analytics_->events.size());
}

// Without the runtime's modules in the build the test reports itself as skipped, so a pass means
// that a real module was loaded.
TEST_F(LevelPageTest, InstalledRuntimeModuleTakesTheHandShake) {
#ifndef HOST_TEST_INSTALLED
  GTEST_SKIP() << "the level runtime's modules are not part of this build";
#else
  chooseLevel(41, HOST_TEST_INSTALLED);
  runUntilLoaded(3000);
  ASSERT_EQ(host_->loadedLevelNumber(), 41);
  ASSERT_TRUE(host_->levelController());
  EXPECT_EQ(analytics_->count("Quarrowin-Levelloading"), 1);
  host_->MainMenu();
  EXPECT_EQ(host_->screenLabel(), "g3");
  EXPECT_EQ(host_->loadedLevelNumber(), 0);
#endif
}

struct BrokenModuleCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* folder;  // empty: a file that is not a library; "-": no file at all
  // A library once opened stays open, so only a file that never opened can be
  // mended in place.
  bool mendable;
  // Picks the message the page must show. Three of the four cases share NotAModule and therefore
  // the same text.
  LoadFailure cause;
};

class BrokenModule : public LevelPageTest,
                     public ::testing::WithParamInterface<BrokenModuleCase> {};

// Each case puts its broken file, or none, in a folder of its own, so mending it cannot disturb
// another test.
TEST_P(BrokenModule, ShowsTheErrorAndRetriesWithoutLimit) {
  ScratchDir folder;
  std::error_code ignored;
  std::filesystem::path modulePath = folder.path() / "Game41.so";
  const std::string from = GetParam().folder;
  if (from.empty())
    std::ofstream(modulePath) << "not a library";
  else if (from != "-")
    std::filesystem::copy_file(modules(GetParam().folder) / "Game41.so", modulePath);
  chooseLevel(41, folder.path());
  runUntilLoaded(2000);
  EXPECT_EQ(host_->loadedLevelNumber(), 0);
  EXPECT_TRUE(shown("txtInfo1"));
  EXPECT_TRUE(shown("refresBtn"));
  EXPECT_TRUE(shown("loadBackBtn"));
  EXPECT_FALSE(shown("loadTxt"));
  auto* message = dynamic_cast<engine::LocalizedTextClip*>(find("txtInfo1"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->textShown(), host::text(loadFailureMessage(GetParam().cause))[0]);

  // The retry's outcome is checked right after the tap, without running the clock: it does not
  // wait for the animation again as the first load did.
  ASSERT_TRUE(tap("refresBtn"));  // still broken
  EXPECT_TRUE(shown("refresBtn"));
  EXPECT_EQ(host_->loadedLevelNumber(), 0);

  if (!GetParam().mendable) return;
  // In the Missing case there is nothing to remove; the call then returns false and the test goes
  // on.
  std::filesystem::remove(modulePath, ignored);
  // Copied under another name first, so the rename puts a complete file at the module's path in
  // one step.
  std::filesystem::copy_file(modules("good") / "Game41.so", folder.path() / "Game41b.so");
  std::filesystem::rename(folder.path() / "Game41b.so", modulePath);
  ASSERT_TRUE(tap("refresBtn"));
  EXPECT_FALSE(shown("refresBtn"));
  EXPECT_FALSE(shown("txtInfo1"));
  EXPECT_EQ(host_->loadedLevelNumber(), 41);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, BrokenModule,
    ::testing::Values(BrokenModuleCase{"NotALibrary", "", true, LoadFailure::NotAModule},
                      BrokenModuleCase{"Missing", "-", true, LoadFailure::NotFound},
                      BrokenModuleCase{"NoEntryPoint", "noentry", false, LoadFailure::NotAModule},
                      BrokenModuleCase{"OtherContractVersion", "badabi", false,
                                       LoadFailure::NotAModule}),
    [](const auto& info) { return std::string(info.param.name); });

// Downloads from a loopback server, signed with a key made for the test.
class DownloadTest : public LevelPageTest {
 protected:
  void SetUp() override {
    // sodium_init returns 0 the first time, 1 when the library is already set up and -1 on
    // failure, so later tests in the same process pass too.
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey_, secretKey_);
    moduleBytes_ = slurp(modules("download") / "Game7.so");
    // The fetcher reads the engine's virtual clock. The engine is looked up at each call because
    // it comes and goes with the host, and the time is 0 while there is none.
    fetcher_ = std::make_unique<platform::HttpsFetcher>(platform::FetcherSettings{
        [this] { return engine_ ? engine_->now() : 0; }, server_.caFile()});
    configure_ = [this](HostEnvironment& env) {
      env.settings.set("storage_base", server_.url(""));
      env.settings.set("module_public_key", keyHex());
      env.fetcher = fetcher_.get();
    };
  }
  // The host holds a bare pointer to fetcher_, and members of this class are destroyed before
  // those of the fixture below it. Stopping here ends the host while the fetcher still exists.
  void TearDown() override { stop(); }
  std::string keyHex() const {
    // Two digits for each byte and a closing zero: a key of 32 bytes needs 65 characters.
    char hex[crypto_sign_PUBLICKEYBYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, publicKey_, sizeof publicKey_);
    return hex;
  }
  // Signs for level 7, version 1, so the result fits only a module served as Game7.so.
  std::string signatureOf(const std::string& bytes) const {
    const auto file = platform::signModule(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 7, 1,
        secretKey_);
    return std::string(file.begin(), file.end());
  }
  // Lets the network work in real time while the virtual clock runs.
  void runNetwork(int rounds) {
    // Ends early on a load or on a visible retry button, so a retry must have hidden the button
    // before this is called. 500 rounds move the virtual clock by 21 seconds.
    for (int i = 0; i < rounds && host_->loadedLevelNumber() == 0 && !shown("refresBtn"); ++i) {
      fetcher_->waitForActivity(20);
      engine_->advanceBy(42);
    }
  }

  testsupport::HttpsTestServer server_;
  std::unique_ptr<platform::HttpsFetcher> fetcher_;
  unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
  std::string moduleBytes_;
};

TEST_F(DownloadTest, SignedModuleLoadsBehindTheProgressBar) {
  // In pieces, so the download cannot be over before the first look at the page.
  testsupport::Reply slow;
  slow.body = moduleBytes_;
  slow.delivery = testsupport::Reply::Delivery::SlowChunks;
  // At most eight pieces: 8000 bytes go out as seven of 1001 and one of 993. The added 1 also
  // keeps a piece from being empty when the module is very small.
  slow.chunkBytes = moduleBytes_.size() / 8 + 1;
  slow.chunkDelay = std::chrono::milliseconds(60);
  server_.serve("/assets/Game7.so", slow);
  server_.serve("/assets/Game7.so.sig", signatureOf(moduleBytes_));
  chooseLevel(7);
  EXPECT_EQ(host_->urlstr, server_.url("/assets/Game7.so"));
  // A downloaded level asks for an interstitial, where an installed one asks for none.
  ASSERT_EQ(adverts_->interstitials.size(), 1u);
  EXPECT_TRUE(shown("LoaderBar"));
  EXPECT_FALSE(shown("LoaderBar1"));
  runNetwork(500);
  EXPECT_EQ(host_->loadedLevelNumber(), 7);
  EXPECT_EQ(dynamic_cast<engine::Clip*>(find("LoaderBar"))->currentFrame(), 100);
}

TEST_F(DownloadTest, ModuleThatFailsItsCheckIsNeverStarted) {
  std::string tampered = moduleBytes_;
  // Flipping one bit keeps the length, so the size still agrees with the signature and the refusal
  // must come from the digest.
  tampered[tampered.size() / 2] ^= 0x01;
  server_.serve("/assets/Game7.so", tampered);
  server_.serve("/assets/Game7.so.sig", signatureOf(moduleBytes_));
  chooseLevel(7);
  runNetwork(500);
  EXPECT_EQ(host_->loadedLevelNumber(), 0);
  EXPECT_TRUE(shown("txtInfo1"));
  EXPECT_TRUE(shown("refresBtn"));

  // Only the module is replaced; the signature was made from the intact bytes and fits them now.
  server_.serve("/assets/Game7.so", moduleBytes_);  // the storage is mended
  ASSERT_TRUE(tap("refresBtn"));
  runNetwork(500);
  EXPECT_EQ(host_->loadedLevelNumber(), 7);
}

TEST_F(DownloadTest, MissingModuleOrKeyIsAFailedLoad) {
  chooseLevel(8);  // never served: 404
  runNetwork(500);
  EXPECT_TRUE(shown("refresBtn"));
  EXPECT_EQ(host_->loadedLevelNumber(), 0);

  // The new configure_ takes effect when the host next starts, so the running one is stopped
  // first.
  stop();
  configure_ = [this](HostEnvironment& env) {
    env.settings.set("storage_base", server_.url(""));
    env.fetcher = fetcher_.get();  // and no key
  };
  server_.serve("/assets/Game7.so", moduleBytes_);
  server_.serve("/assets/Game7.so.sig", signatureOf(moduleBytes_));
  chooseLevel(7);
  runNetwork(100);
  EXPECT_TRUE(shown("refresBtn"));
  // The module and its signature are both there to be had, so a count of 0 shows that the missing
  // key fails the load before the module is requested.
  EXPECT_EQ(server_.requestCount("/assets/Game7.so"), 0);
}

}  // namespace
}  // namespace host::test
