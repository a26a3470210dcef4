// Every text of the host's screens and panels, and of each installed level's
// screens and scenes, in each of the twenty languages, laid out as the game
// lays it out: each must fit its box without breaking a word, at a legible
// size, clear of the texts beside it and of what is drawn over it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "amf3/value.h"
#include "engine/language.h"
#include "host/numbered.h"
#include "host/panels/cost_panels.h"
#include "host/panels/house_adverts.h"
#include "host/promotion/base64.h"
#include "host/promotion/feed_picture.h"
#include "host/promotion_wiring/update_notice.h"
#include "host/screens/level_page.h"
#include "platform/desktop_services.h"
#include "tests/host/host_fixture.h"
#include "tests/host/layout/text_audit.h"

namespace host::test {
namespace {

using engine::Language;

// Each test runs once per language; the parameter is that language's button number. check() audits
// one state of the stage and only collects what it finds, so one bad text does not stop the walk,
// and report() at the end turns the list into a single failure. A failed ASSERT in a helper
// returns from that helper alone, and the test goes on.
class Layout : public HostFixture, public ::testing::WithParamInterface<int> {
 protected:
  Language language() const { return *Language::fromButton(GetParam()); }

  // A player of this language, with a cached new-game icon; languageChosen:
  // the language page has been passed once.
  void startInLanguage(bool languageChosen, int coins = 0) {
    auto record = amf3::makeObject();
    record->set("tcoin", coins);
    record->set("languge", language().label());
    record->set("str3", std::to_string(GetParam()));
    record->set("LangEnter", languageChosen);
    record->set("newGift", true);
    record->set("encoded1", promotion::encodeBase64(std::string(
                                promotion::cachePixelBytes(promotion::kIconSize), '\x7f')));
    writeSaveFile(*record);
    // Runs once engine_ exists, as the adverts are built on it. FakeAdverts draws nothing, so
    // desktop adverts take its place to give the audit something to measure.
    configure_ = [this](HostEnvironment& env) {
      houseAdverts_ = std::make_shared<platform::DesktopAdverts>(*engine_);
      env.services.adverts = houseAdverts_;
      env.settings.set("banerads", "banner");
      env.settings.set("videoads", "interstitial");
    };
    start(HOST_TEST_INSTALLED);
    placeHouseAdverts(*host_, *houseAdverts_);
    engine_->advanceBy(1500);
    check("intro");
    toTitle();
  }

  // Audits what the stage shows now.
  void check(const std::string& state) {
    engine_->advanceBy(1);
    // A fault's wording holds the text, its path and its rounded box but not the state, so a fault
    // that stays on the stage through several states is listed once, under the first. The same
    // text in another box counts as a new fault.
    for (const std::string& f : audit_.audit(engine_->stage()))
      if (seen_.insert(f).second) faults_.push_back(state + ": " + f);
  }

  void tapOrFail(const std::string& path) { ASSERT_TRUE(tap(path)) << path; }
  // The first of the names shown: levels name their start buttons their own way.
  void tapOneOf(std::initializer_list<const char*> paths) {
    // tap() returns false for an absent name without failing the test, so the names can be tried
    // in turn; the first hit ends the search.
    for (const char* path : paths)
      if (tap(path)) return;
    ADD_FAILURE() << "none shown of " << *paths.begin() << " and the others";
  }
  engine::Clip* clip(const std::string& path) const {
    return dynamic_cast<engine::Clip*>(find(path));
  }

  void hideCostPanels() {
    host_->costPanels().mcHintPuzzleContainer().visible = false;
    host_->costPanels().mcSkipPuzzleContainer().visible = false;
    host_->costPanels().mcWalkthrough().visible = false;
  }

  void report() {
    // Has to be the last call of a test, since faults gathered by check() fail nothing until they
    // are counted here.
    std::ostringstream all;
    for (const std::string& f : faults_) all << "\n  " << f;
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " faults in " << language() << ":"
                                 << all.str();
  }

  // The level page with level n loaded from the installed modules.
  void loadLevel(int n) {
    host_->ssst = n;
    host_->urlstr = numbered("Game", n) + ".so";
    host_->showScreen("gamepage");
    engine_->advanceBy(3000);
    ASSERT_EQ(host_->loadedLevelNumber(), n);
  }

  // Every screen and scene of a loaded level: a scene is shown by continuing
  // a game saved in it; each hint of a scene is shown open too.
  void walkLevel(int n) {
    const std::string at = numbered("level ", n);
    auto* gm = host_->levelController();
    ASSERT_NE(gm, nullptr);
    check(at + " start");
    tapOneOf({"playbtn", "btnPlay"});
    engine_->advanceBy(1000);
    check(at + " instructions");
    std::vector<std::string> scenes;
    for (const auto& [label, frame] : gm->labels())
      if (label != "start" && label != "inst" && label != "game" && label != "cong")
        scenes.push_back(label);
    for (const std::string& scene : scenes) {
      auto record = amf3::makeObject();
      record->set("saved", "saved");
      record->set("labelname", scene);
      record->set("timeCount", 61);
      // Stored before getAccess() below hands the level the host again, so that the level finds
      // this saved game in place. Game is indexed by the level number itself, not by the number
      // less one.
      host_->Game[static_cast<std::size_t>(n)] = record;
      gm->gotoAndStop("start");
      engine_->advanceBy(100);
      host_->MainRefMc->getAccess(host_.get(), host_->obj, language().label());
      engine_->advanceBy(100);
      gm = host_->levelController();
      // Only the first scene goes through the play button and its popup, which audits the popup
      // once; the others use the continue button, so both ways into a saved game are walked.
      if (scene == scenes.front()) {
        // Play over a saved game asks whether to continue it.
        tapOneOf({"playbtn", "btnPlay"});
        ASSERT_TRUE(find("sharedPopup") && find("sharedPopup")->effectivelyVisible());
        check(at + " start, saved game");
        tapOrFail("sharedPopup/btnContinue");
      } else {
        tapOneOf({"continuebtn", "btnContinue"});
      }
      engine_->advanceBy(1500);
      // A game never continues inside an inner view: it is shown over the
      // room the game continued in.
      if (scene.rfind("iner", 0) == 0) {
        gm->gotoAndStop(scene);
        engine_->advanceBy(500);
      }
      EXPECT_EQ(gm->currentLabel(), scene) << "a game saved in " << scene << " continues elsewhere";
      // The mismatch is already recorded; auditing here would file another scene's faults under
      // this one's name.
      if (gm->currentLabel() != scene) continue;
      check(at + " " + scene);
      // Skips hints that are absent, hidden or without a second frame. Frame 2 is the open state,
      // and going back to frame 1 keeps one open hint from covering the next.
      for (int h = 1; h <= 12; ++h) {
        auto* hint = clip(numbered("hint", h));
        if (!hint || !hint->effectivelyVisible() || hint->totalFrames() < 2) continue;
        hint->gotoAndStop(2);
        check(at + " " + scene + ", " + hint->name() + " open");
        hint->gotoAndStop(1);
      }
    }
    tapOrFail("pausebut");
    engine_->advanceBy(200);
    check(at + " paused");
    gm->gotoAndStop("cong");
    engine_->advanceBy(500);
    check(at + " completed");
    host_->MainMenu();
  }

  layout_test::TextAudit audit_;
  std::vector<std::string> faults_;
  std::set<std::string> seen_;
  std::shared_ptr<platform::DesktopAdverts> houseAdverts_;
};

// Walks the host in the order of a first visit, since each tap needs its target on the stage. With
// the language page not yet passed, the title leads to it before the level select.
TEST_P(Layout, HostScreensAndPanels) {
  startInLanguage(false);
  check("title");
  tapOrFail("mcmorebtn2");
  check("title, more games");
  tapOrFail("mcClose12");
  tapOrFail("Titlecontinue34");
  check("language page");
  tapOrFail("Titlecontinue");
  ASSERT_EQ(host_->screenLabel(), "levelselect");
  check("level select, new game");
  tapOrFail("newGame_panel/closebtn");
  check("level select");
  if (auto* notice = dynamic_cast<UpdateNotice*>(find("updateNotice"))) {
    notice->feedArrived(std::string("99.0"));
    check("level select, update notice");
    notice->visible = false;
  }
  tapOrFail("mcmorebtn");
  check("level select, more games");
  tapOrFail("mcClose1");
  tapOrFail("playbtn");
  engine_->advanceBy(2000);
  check("how to play");
  tapOrFail("skipbtn");
  find("internetPopup")->visible = true;
  check("no network");
  find("internetPopup")->visible = false;

  host_->earnCoins(HostShell::JUST_EARN_COINS);
  check("coins panel");
  host_->showCoinsPanel(false);
  host_->isGiftBoxAvaiable = false;
  host_->isFacebookAvaiable = false;
  host_->earnCoins(HostShell::JUST_EARN_COINS);
  engine_->advanceBy(2000);
  check("coins panel, gift waiting, shared");
  tapOrFail("mcGiftBox");
  check("coins panel, gift not ready");
  host_->showCoinsPanel(false);

  for (int set = 1; set <= 3; ++set) {
    host_->selectGameFun(set);
    check(host_->currentLevel);
    // Stops when nextBtn is hidden, and after four taps at the latest, so a button that stays
    // visible cannot keep the loop running.
    for (int page = 1; page < 5 && find("nextBtn")->visible; ++page) tapOrFail("nextBtn");
    check(host_->currentLevel + ", last page");
  }

  host_->userIdele();
  check("paused");
  host_->continueFun();
  for (int promotion = 1; promotion <= 3; ++promotion) {
    host_->buttonPressed();
    check(numbered("exit panel ", promotion));
    host_->buttonPressed();
  }

  for (int coins : {0, 30}) {
    host_->totalCoins = coins;
    const std::string balance = coins ? ", enough coins" : ", no coins";
    host_->deductHintPuzzleCoins(1, 1, [](bool) {});
    check("hint panel" + balance);
    hideCostPanels();
    host_->deductSkipPuzzleCoins(1, 1, [](bool) {});
    check("skip panel" + balance);
    hideCostPanels();
    host_->walkthroughFun(30);
    check("walkthrough panel" + balance);
    hideCostPanels();
  }

  houseAdverts_->loadInterstitial("interstitial", true);
  engine_->advanceBy(100);
  check("full-screen advert");
  houseAdverts_->closeScreen();
  report();
}

// Covers the level page around a level's own content: first an installed module, caught while
// loading at 200 ms and again once loaded, then a download whose progress and failures are fed in
// by hand.
TEST_P(Layout, LevelPage) {
  startInLanguage(true);
  host_->ssst = 41;
  host_->urlstr = "Game41.so";
  host_->showScreen("gamepage");
  engine_->advanceBy(200);
  check("level page, installed level loading");
  engine_->advanceBy(3000);
  ASSERT_EQ(host_->loadedLevelNumber(), 41);
  host_->main_langfun();
  check("language panel over a level");
  host_->Titlecontinuefun15();
  host_->earnCoins(HostShell::JUST_EARN_COINS);
  check("coins panel over a level");
  host_->showCoinsPanel(false);
  host_->MainMenu();

  host_->ssst = 7;
  // A host name ending in .invalid is reserved never to resolve, so no file can arrive and disturb
  // the states set below.
  host_->urlstr = "https://storage.invalid/assets/Game7.so";
  host_->showScreen("gamepage");
  ASSERT_NE(host_->levelPage(), nullptr);
  host_->levelPage()->onProgress(1, 100);
  check("level page, download");
  // A list kept by hand: a new LoadFailure value is audited only once it is added here.
  for (LoadFailure cause :
       {LoadFailure::NoStorage, LoadFailure::NoKey, LoadFailure::Unreachable, LoadFailure::NotFound,
        LoadFailure::StorageError, LoadFailure::Stalled, LoadFailure::TooSlow,
        LoadFailure::SignatureRefused, LoadFailure::NotKept, LoadFailure::NotAModule}) {
    host_->levelPage()->ErrorOnLoading({cause, "in a test"});
    check("level page, load failed: " + std::string(loadFailureMessage(cause)));
  }
  report();
}

// Levels 1, 41 and 81 are the first of the three level sets. Each has its own test, so a level
// that fails to load leaves the audits of the others intact.
TEST_P(Layout, Level1) {
  startInLanguage(true);
  loadLevel(1);
  walkLevel(1);
  report();
}

TEST_P(Layout, Level41) {
  startInLanguage(true);
  loadLevel(41);
  walkLevel(41);
  report();
}

TEST_P(Layout, Level81) {
  startInLanguage(true);
  loadLevel(81);
  walkLevel(81);
  report();
}

// Range leaves out its end, so the + 1 is needed to reach the last language: with twenty, the
// buttons run from 1 to 20.
INSTANTIATE_TEST_SUITE_P(Languages, Layout, ::testing::Range(1, engine::kLanguageCount + 1),
                         [](const auto& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores, so the labels have to be as well.
                           return Language::fromButton(info.param)->label();
                         });

}  // namespace
}  // namespace host::test
