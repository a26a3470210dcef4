// The hand shows over every part of the host's screens and panels that does
// something when tapped, and over nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "amf3/value.h"
#include "host/numbered.h"
#include "host/panels/house_adverts.h"
#include "host/promotion_wiring/update_notice.h"
#include "host/screens/level_page.h"
#include "platform/desktop_services.h"
#include "tests/host/host_fixture.h"
#include "tests/support/pointer_audit.h"

namespace host::test {
namespace {

// Addresses handed to the system's browser.
class RecordingBrowser : public platform::Browser {
 public:
  // Reports success without opening anything, so the host goes on as if the page had opened.
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// The advertising, social and rating services, recording what they are asked.
class RecordingServices : public FakeAdverts, public platform::Social, public platform::Rating {
 public:
  void create(const std::string&, const std::string&, const std::string&) override {}
  void setAutoPrompt(bool) override {}
  // Not rated and, below, not logged in: the answers that leave the rating and login steps still
  // to be done, so a tap on them has something to record.
  bool wasRated() const override { return false; }
  void prompt(const std::string& title, const std::string&) override {
    asked.push_back("prompt " + title);
  }
  void openRatingPage() override { asked.push_back("rating page"); }
  // Replaces the recording done by FakeAdverts: requests land in asked, in one list with the
  // social and rating calls, where observe reads them.
  void loadInterstitial(const std::string& unit, bool) override { asked.push_back(unit); }
  void loadRewardedVideo(const std::string& unit, bool) override { asked.push_back(unit); }
  bool isSupported() const override { return true; }
  void init(const std::string&) override {}
  bool isLoggedIn() const override { return false; }
  // The callback is dropped, here and in share, so the host never gets an answer and whatever
  // follows one does not run.
  void login(const std::string& permission, std::function<void(platform::LoginResult)>) override {
    asked.push_back("login " + permission);
  }
  void share(const platform::ShareRequest&, std::function<void(platform::ShareResult)>) override {
    asked.push_back("share");
  }
  std::vector<std::string> asked;
};

class HostPointer : public HostFixture {
 protected:
  // One object stands in for adverts, social and rating. The function runs at each start of the
  // host, so every fresh run gets the same recorders.
  HostPointer() {
    configure_ = [this](HostEnvironment& env) {
      env.browser = browser_;
      env.services.adverts = services_;
      env.services.social = services_;
      env.services.rating = services_;
    };
  }

  // A player past the language page on the title, each time on a fresh run
  // from the same save file.
  void toFreshTitle() {
    // The old run has to end before the save file is written, and the new one starts after it, so
    // the new run reads exactly this record.
    stop();
    auto record = amf3::makeObject();
    record->set("tcoin", coins_);
    record->set("languge", "english");
    record->set("LangEnter", languageChosen_);
    record->set("newGift", true);
    writeSaveFile(*record);
    start(HOST_TEST_INSTALLED);
    // The recorders outlive a run. Emptying them makes two visits to the same screen start from
    // equal observations.
    links_.clear();
    browser_->opened.clear();
    services_->asked.clear();
    // Set again each time because the opener belongs to the engine, and each start brings a new
    // one.
    engine_->setLinkOpener([this](const std::string& url) {
      links_.push_back(url);
      return true;
    });
    engine_->advanceBy(1500);
    toTitle();
  }
  // Needs languageChosen_ to be true: without a chosen language the same tap leads to the language
  // page.
  void toLevelSelect() {
    toFreshTitle();
    tap("Titlecontinue34");
    closeNewGamePanel();
  }

  // Puts into one string all that a tap can change, so that two of them can be compared. Effects
  // that leave the picture alone count as well: a save shows in the number of writes, a link or an
  // analytics event in its list. A new kind of effect has to be added here, or a tap that causes
  // it looks like one that does nothing.
  std::string observe() const {
    std::ostringstream seen;
    test_support::describeShown(engine_->stage(), seen);
    seen << host_->screenLabel() << ' ' << storage_->writes << '\n';
    for (const auto& e : analytics_->events) seen << e.category << '/' << e.action << ' ';
    for (const auto& v : analytics_->views) seen << v << ' ';
    for (const auto& a : services_->asked) seen << a << ' ';
    for (const auto& l : links_) seen << l << ' ';
    for (const auto& l : browser_->opened) seen << l << ' ';
    return seen.str();
  }

  // Audits the screen that `reach` shows after a fresh title.
  void audit(const std::string& screen, const std::function<void()>& reach) {
    // Takes a function rather than a reference to the engine, because reach restarts the host and
    // replaces the engine during the audit.
    test_support::PointerAudit audit([this]() -> engine::Engine& { return *engine_; });
    audit.observe = [this] { return observe(); };
    audit.show = reach;
    for (const std::string& f : audit.audit(screen)) {
      bool ok = false;
      // An exception applies when its part occurs anywhere in the fault's text, so a short part
      // could hide more than intended. The reason is there for the reader and plays no role in the
      // match.
      for (const auto& [part, why] : deliberate_) ok = ok || f.find(part) != std::string::npos;
      if (!ok) faults_.push_back(f);
    }
  }

  // Faults are gathered over all the screens of a test and fail it once, in a single list. Each
  // test must end with this call, since audit itself reports nothing.
  void report() {
    std::ostringstream all;
    for (const std::string& f : faults_) all << "\n  " << f;
    EXPECT_TRUE(faults_.empty()) << faults_.size() << " disagreements:" << all.str();
  }

  // Written into the save file by toFreshTitle, so a change takes effect at the next fresh run,
  // not in the current one.
  int coins_ = 0;
  bool languageChosen_ = true;
  std::vector<std::string> links_;
  std::shared_ptr<RecordingServices> services_ = std::make_shared<RecordingServices>();
  std::shared_ptr<RecordingBrowser> browser_ = std::make_shared<RecordingBrowser>();
  std::vector<std::string> faults_;
  // Parts whose pointer and tap differ on purpose, with the reason.
  std::vector<std::pair<std::string, std::string>> deliberate_;
};

TEST_F(HostPointer, MenusAndTheirPanels) {
  audit("title", [this] { toFreshTitle(); });
  audit("title, more games", [this] {
    toFreshTitle();
    tap("mcmorebtn2");
  });
  // Set outside the audited function, which reads it through toFreshTitle each time it runs. It
  // has to be put back before the next audit.
  languageChosen_ = false;
  audit("language page", [this] {
    toFreshTitle();
    tap("Titlecontinue34");
  });
  languageChosen_ = true;
  // The same tap as for the language page, now with a language chosen: it reaches level select
  // with the new-game panel open, the panel that toLevelSelect closes.
  audit("level select, new game", [this] {
    toFreshTitle();
    tap("Titlecontinue34");
  });
  audit("level select", [this] { toLevelSelect(); });
  audit("level select, more games", [this] {
    toLevelSelect();
    tap("mcmorebtn");
  });
  audit("how to play", [this] {
    toLevelSelect();
    tap("playbtn");
    engine_->advanceBy(2000);
  });
  audit("coins panel", [this] {
    toLevelSelect();
    host_->earnCoins(HostShell::JUST_EARN_COINS);
  });
  audit("coins panel, gift waiting, shared", [this] {
    toLevelSelect();
    // Both flags are set before the panel is opened, so that it is built in this state.
    host_->isGiftBoxAvaiable = false;
    host_->isFacebookAvaiable = false;
    host_->earnCoins(HostShell::JUST_EARN_COINS);
    engine_->advanceBy(2000);
  });
  audit("level select, update notice", [this] {
    toLevelSelect();
    auto* notice = dynamic_cast<UpdateNotice*>(find("updateNotice"));
    // An ASSERT inside a lambda leaves only the lambda: the failure is recorded and the audit
    // carries on with whatever screen is up.
    ASSERT_NE(notice, nullptr);
    // A version far above the running one, so the notice has an update to announce.
    notice->feedArrived(std::string("99.0"));
    ASSERT_TRUE(notice->effectivelyVisible());
  });
  audit("no network", [this] {
    toLevelSelect();
    // The popup is switched on by hand, which shows the screen without a real loss of network.
    find("internetPopup")->visible = true;
  });
  for (int set = 1; set <= 3; ++set)
    audit(numbered("level set ", set), [this, set] {
      toLevelSelect();
      host_->selectGameFun(set);
    });
  audit("paused", [this] {
    toLevelSelect();
    host_->userIdele();
  });
  audit("exit panel", [this] {
    toLevelSelect();
    host_->buttonPressed();
  });
  report();
}

TEST_F(HostPointer, LevelPageAndWhatLiesOverALevel) {
  // Without a key for downloaded levels the retry fails again at once and
  // shows the same notice.
  deliberate_.push_back({"gamePage/refresBtn", "a retry that fails at once"});
  // The store links laid over a finished level open their page with the
  // arrow: only the social-page links carry the hand.
  deliberate_.push_back({"gameMc/MoreGames/link", "store links with analytics, no hand"});
  // The level number and address are set before the page is shown, the order in which the page
  // needs them. The last argument is how long the page then runs.
  auto showLevelPage = [this](int n, const std::string& url, int ms) {
    toLevelSelect();
    host_->ssst = n;
    host_->urlstr = url;
    host_->showScreen("gamepage");
    engine_->advanceBy(ms);
  };
  // 3000 ms is about 71 frames of 42 ms, well past the loading animation, so the level is in
  // place.
  auto loadLevel = [showLevelPage](int n) { showLevelPage(n, numbered("Game", n) + ".so", 3000); };
  // 200 ms is fewer than five frames, so the page is still caught in the middle of loading.
  audit("level page, installed level loading",
        [showLevelPage] { showLevelPage(41, "Game41.so", 200); });
  audit("level page, download failed", [this, showLevelPage] {
    // The invalid top-level domain is reserved and never resolves. Progress and failure are then
    // handed to the page directly, so the screen does not depend on the network.
    showLevelPage(7, "https://storage.invalid/assets/Game7.so", 0);
    host_->levelPage()->onProgress(1, 100);
    host_->levelPage()->ErrorOnLoading({LoadFailure::Unreachable, "in a test"});
  });
  audit("language panel over a level", [this, loadLevel] {
    loadLevel(41);
    host_->main_langfun();
  });
  audit("coins panel over a level", [this, loadLevel] {
    loadLevel(41);
    host_->earnCoins(HostShell::JUST_EARN_COINS);
  });
  for (int n : {1, 41, 81})
    audit(numbered("level ", n) + " finished", [this, loadLevel, n] {
      loadLevel(n);
      // Jumps straight to the finished screen instead of solving the level, then gives the things
      // laid over it a second to arrive.
      host_->levelController()->gotoAndStop("cong");
      engine_->advanceBy(1000);
    });
  report();
}

TEST_F(HostPointer, HouseAdverts) {
  // Lives outside the lambdas because configure_ makes a new one at each start and the audited
  // functions need the current one.
  std::shared_ptr<platform::DesktopAdverts> house;
  configure_ = [this, &house](HostEnvironment& env) {
    env.browser = browser_;
    // Made for the engine of the run being started, so it cannot be created earlier or carried
    // over to the next run.
    house = std::make_shared<platform::DesktopAdverts>(*engine_);
    env.services.adverts = house;
    env.settings.set("banerads", "banner");
    env.settings.set("videoads", "interstitial");
  };
  auto withHouseAdverts = [this, &house] {
    // The adverts of the last run go before the next run's engine exists:
    // they belong to the engine they were made for.
    stop();
    // Goes between the stop and the next start. toLevelSelect stops the host once more, which by
    // then has nothing left to end.
    house.reset();
    toLevelSelect();
    placeHouseAdverts(*host_, *house);
    engine_->advanceBy(100);
    ASSERT_TRUE(engine_->stage().findDescendant("advertBanner"));
  };
  audit("level select, banner", withHouseAdverts);
  audit("full-screen advert", [this, &house, withHouseAdverts] {
    withHouseAdverts();
    // Uses the unit name set as videoads above, so the advert asked for is one the host knows.
    house->loadInterstitial("interstitial", true);
    engine_->advanceBy(100);
    ASSERT_TRUE(engine_->stage().findDescendant("advertClose"));
  });
  report();
}

TEST_F(HostPointer, CostPanels) {
  for (int coins : {0, 30}) {
    // Must be set before the audits, whose functions write it to the save file. With 0 and 30
    // coins each panel is seen both when the player cannot pay and when he can.
    coins_ = coins;
    const std::string balance = coins ? ", enough coins" : ", no coins";
    audit("hint panel" + balance, [this] {
      toLevelSelect();
      // The callback ignores its answer: the audit looks at the panel, not at what the level does
      // after the purchase.
      host_->deductHintPuzzleCoins(1, 1, [](bool) {});
    });
    audit("skip panel" + balance, [this] {
      toLevelSelect();
      host_->deductSkipPuzzleCoins(1, 1, [](bool) {});
    });
    audit("walkthrough panel" + balance, [this] {
      toLevelSelect();
      host_->walkthroughFun(30);
    });
  }
  report();
}

}  // namespace
}  // namespace host::test
