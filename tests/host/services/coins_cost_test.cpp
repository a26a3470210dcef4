/*
 * Checks the host's service calls and its coin payments. A hint, skip or walkthrough request pays
 * at once, asks on a cost panel, or sends a player who is short to the coins panel, where it stays
 * pending. The results are read from the callback, totalCoins, the saved record and the pages
 * opened in the browser. Calling onRewarded() plays the part of a finished video: it adds 10 coins
 * and may resume the pending request. Hint and skip requests are made after startServices() and
 * then loadFakeLevel().
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/localized_text_clip.h"

#include "host/numbered.h"
#include "host/panels/coins_panel.h"
#include "host/panels/cost_panels.h"
#include "tests/host/services/services_fixture.h"

namespace host::test {
namespace {

// ---- Service glue --------------------------------------------------------------

TEST_F(ServicesTest, AnalyticsEventsCarryTheirExactFields) {
  startServices();
  ASSERT_EQ(analytics_->views, std::vector<std::string>{"Quarrowin-homes Screen"});
  // The loading event takes its level from ssst, while the completion event takes it from the
  // argument of shared_object().
  host_->ssst = 9;
  host_->responseFun();
  host_->shared_object(41);
  host_->languageButtonChosen(4);
  struct Want {
    const char *category, *action, *label;
    std::int64_t value;
  };
  // The rows stand in the order of the three calls above. The language event carries the constant
  // value 1, not the button number 4.
  const Want wants[] = {{"Quarrowin-Levelloading", "Level9", "LevelNum9", 9},
                        {"Quarrowin-LevelComplete", "Level41", "LevelNum41", 41},
                        {"Quarrowin-LangageSelected", "french", "LevelNumfrench", 1}};
  // A wrong count ends the test here, before the loop indexes past the recorded events.
  ASSERT_EQ(analytics_->events.size(), std::size(wants));
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    EXPECT_EQ(analytics_->events[i].category, wants[i].category);
    EXPECT_EQ(analytics_->events[i].action, wants[i].action);
    EXPECT_EQ(analytics_->events[i].label, wants[i].label);
    EXPECT_EQ(analytics_->events[i].value, wants[i].value);
  }
}

TEST_F(ServicesTest, RatingPromptIsCreatedQuietAndAsksOnlyUntilRated) {
  startServices();
  EXPECT_TRUE(rating_->created());
  // With automatic prompting off, the prompt below can be put down to checkRFun().
  EXPECT_FALSE(rating_->autoPrompt());
  host_->checkRFun();
  ASSERT_EQ(rating_->prompts().size(), 1u);
  EXPECT_EQ(rating_->prompts()[0].title, "Rate This App");
  EXPECT_EQ(rating_->prompts()[0].message, "Please rate this if you like it!");
  // Once the player has rated, the next checkRFun() adds no prompt and the count stays at 1.
  rating_->rate();
  host_->checkRFun();
  EXPECT_EQ(rating_->prompts().size(), 1u);
}

TEST_F(ServicesTest, NoNetworkShowsThePopupAndItsReturnShowsTheBanner) {
  // Must be set before startServices(), so that the run begins without a network.
  startOnline_ = false;
  startServices();
  EXPECT_TRUE(find("internetPopup")->visible);
  // Banners requested during the start are counted first, so the check below sees just the one
  // that the returning network brings.
  const int banners = scripted_->banners;
  reachability_->setReachable(true);
  EXPECT_FALSE(find("internetPopup")->visible);
  EXPECT_EQ(scripted_->banners, banners + 1);
  reachability_->setReachable(false);
  EXPECT_TRUE(find("internetPopup")->visible);
}

TEST_F(ServicesTest, SoundSwitchFollowsTheButtonAndIsSaved) {
  toLevelSelect();
  auto* mute = dynamic_cast<engine::Clip*>(find("btnMute"));
  ASSERT_NE(mute, nullptr);
  ASSERT_EQ(mute->currentFrame(), 1);
  host_->effectfun(*mute);
  EXPECT_EQ(mute->currentFrame(), 2);
  // Both defaults in this test are the opposite of the expected value, so a field that was never
  // written fails.
  EXPECT_FALSE(saved("effectsoundoff").asBool(true));
  host_->mutefun();
  EXPECT_TRUE(saved("effectsoundoff").asBool(false));
}

// ---- Coins panel ------------------------------------------------------------------

TEST_F(ServicesTest, CoinsPanelOpensSavesAndPaysEveryVideo) {
  toLevelSelect();
  // Set directly, so the 3 can reach the record only through the write made when the panel opens.
  host_->totalCoins = 3;
  const int writes = storage_->writes;
  ASSERT_TRUE(tap("earnbtn"));
  EXPECT_TRUE(find("mcEarnCoins")->visible);
  EXPECT_EQ(host_->selectedState, HostShell::JUST_EARN_COINS);
  EXPECT_GT(storage_->writes, writes);
  EXPECT_EQ(saved("tcoin").asInt(), 3);
  ASSERT_TRUE(tap("mcEarnCoins/mcWatchVideo"));
  EXPECT_EQ(scripted_->videos, std::vector<std::string>{host_->Rewaredvideoads});
  // Every reward counts, even two after one request: 3 + 10 + 10 = 23.
  scripted_->listeners.onRewarded();
  scripted_->listeners.onRewarded();
  EXPECT_EQ(host_->totalCoins, 23);
  EXPECT_EQ(saved("tcoin").asInt(), 23);
  EXPECT_EQ(host_->coinsPanel().txtCoins()->text(), "23");
  EXPECT_EQ(dynamic_cast<engine::TextField*>(find("coinTxt"))->text(), "23");
  EXPECT_TRUE(find("mcEarnCoins")->visible);  // plain opening: gains only refresh
  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  EXPECT_FALSE(find("mcEarnCoins")->visible);
}

TEST_F(ServicesTest, UsedShareTileTakesNoPresses) {
  toLevelSelect();
  // Set before earnCoins(), which puts the tile on its used frame as the panel opens.
  host_->isFacebookAvaiable = false;
  host_->earnCoins(HostShell::JUST_EARN_COINS);
  EXPECT_EQ(host_->coinsPanel().mcFBShare()->currentFrame(), 2);
  EXPECT_FALSE(host_->coinsPanel().btnFBShare()->mouseEnabled);
}

// ---- Cost panels ----------------------------------------------------------------------

enum Kind { Hint, Skip, Walk };
enum class Press { Confirm, Close };

// One row of the payment table: a kind of request, a balance, the state of the tick and the button
// pressed, followed by the outcome expected from them.
struct CostCase {
  // Kind is an unscoped enum because it indexes the name, price and state arrays. Those arrays
  // must keep the order Hint, Skip, Walk.
  Kind kind;
  int coins;
  bool tick;
  Press press;
  // Expected.
  int frameShown;  // 0: no panel at all
  // Empty means that the callback was not called. That holds for walkthroughs, which take no
  // callback, and for requests left pending at the coins panel.
  std::optional<bool> answer;
  int coinsAfter;
  bool coinsPanelOpens;
};

// gtest needs unique names made of letters, digits and underscores. A ticked hint with 25 coins
// and a confirm press becomes "hint_25_tick_confirm".
std::string caseName(const CostCase& c) {
  const char* kinds[] = {"hint", "skip", "walk"};
  return std::string(kinds[c.kind]) + "_" + std::to_string(c.coins) + (c.tick ? "_tick" : "") +
         (c.press == Press::Confirm ? "_confirm" : "_close");
}

class CostPanelTest : public ServicesTest, public ::testing::WithParamInterface<CostCase> {
 protected:
  // The clip that carries the confirm and short frames and the coin text. For hints and skips it
  // is a separate clip from the container; for walkthroughs it is the panel itself.
  engine::Clip* panel() {
    switch (GetParam().kind) {
      case Hint:
        return host_->costPanels().mcHintPuzzle();
      case Skip:
        return host_->costPanels().mcSkipPuzzle();
      default:
        return &host_->costPanels().mcWalkthrough();
    }
  }
  // The object whose visibility opens and closes the panel, and whose name begins the tap path.
  engine::DisplayObject* shownPanel() {
    switch (GetParam().kind) {
      case Hint:
        return &host_->costPanels().mcHintPuzzleContainer();
      case Skip:
        return &host_->costPanels().mcSkipPuzzleContainer();
      default:
        return &host_->costPanels().mcWalkthrough();
    }
  }
};

TEST_P(CostPanelTest, AsksPaysOrSendsToTheCoinsPanel) {
  const CostCase& c = GetParam();
  startServices();
  loadFakeLevel();
  host_->totalCoins = c.coins;
  // Only the tick of the requested kind is set, so a host that read another kind's tick would fail
  // the ticked rows.
  host_->dontshow_hintvar = c.kind == Hint && c.tick;
  host_->dontshow_skipvar = c.kind == Skip && c.tick;
  host_->dontshow_videovar = c.kind == Walk && c.tick;
  std::optional<bool> answer;
  bool answeredInside = false;
  auto callback = [&answer](bool paid) { answer = paid; };
  switch (c.kind) {
    case Hint:
      host_->deductHintPuzzleCoins(1, 1, callback);
      break;
    case Skip:
      host_->deductSkipPuzzleCoins(1, 1, callback);
      break;
    case Walk:
      // Level 41 is outside the free levels 1 to 5, so it has a price. The result shows in the
      // level's flag and in the browser.
      host_->walkthroughFun(41);
      break;
  }
  // Taken before any tap, to prove that a ticked and affordable request answers during the call
  // itself.
  answeredInside = answer.has_value();
  if (c.frameShown == 0) {
    EXPECT_FALSE(shownPanel()->visible);
    EXPECT_TRUE(c.kind == Walk || answeredInside);
  } else {
    ASSERT_TRUE(shownPanel()->visible);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->currentFrame(), c.frameShown);
    auto* text = panel()->child<engine::TextField>("txtCoins");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), std::to_string(c.coins));
    // While the panel waits for a press, the level has not been told anything.
    EXPECT_FALSE(answer.has_value());
    panel();
    const char* control = c.press == Press::Confirm ? "btnConfirm" : "btnClose";
    ASSERT_TRUE(tap(std::string(shownPanel()->name()) + "/" + control));
    EXPECT_FALSE(shownPanel()->visible);
  }
  // Two empty optionals compare equal, so this also checks that no answer came where none is
  // expected.
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(host_->totalCoins, c.coinsAfter);
  // A payment and an opening of the coins panel reach the file at once.
  if (c.coinsAfter != c.coins || c.coinsPanelOpens) {
    // Closing a cost panel without paying is left out, since no write is required then.
    EXPECT_EQ(saved("tcoin").asInt(), c.coinsAfter);
  }
  EXPECT_EQ(host_->coinsPanel().shown(), c.coinsPanelOpens);
  if (c.kind == Walk) {
    // A payment shows as a lower balance: 25 coins becoming 0 is paid, 24 staying 24 is not. The
    // flag, the save and the browser must all agree with it.
    const bool paid = c.coinsAfter < c.coins;
    EXPECT_EQ(host_->isWalkthroughEnabled_level_id[41], paid);
    EXPECT_EQ(saved("isWalkthroughEnabled_level_id_41").asBool(false), paid);
    EXPECT_EQ(browser_->opened().size(), paid ? 1u : 0u);
    if (paid) {
      EXPECT_EQ(browser_->opened()[0], host_->setting("walkthrough_base") + "41");
      // The coin text held by the level has to follow the payment too.
      EXPECT_EQ(root_->controller->coins->text(), std::to_string(c.coinsAfter));
    }
  }
  if (c.coinsPanelOpens) {
    // selectedState tells the coins panel which request sent the player there. The order here is
    // that of Kind.
    const int states[] = {HostShell::HINT_PUZZLE_EARN_COINS, HostShell::SKIP_PUZZLE_EARN_COINS,
                          HostShell::ENABLE_WALKTHROUGH_COINS};
    EXPECT_EQ(host_->selectedState, states[c.kind]);
  }
}

// Builds the table from the prices instead of listing it by hand. The loops give 3 * 5 * 2 * 2 =
// 60 combinations, and 8 are skipped because no panel opens to be closed, which leaves 52.
std::vector<CostCase> costCases() {
  std::vector<CostCase> cases;
  const int prices[] = {5, 25, 25};
  // With prices of 5 and 25, the balances 5 and 4, and 25 and 24, sit on both sides of each limit.
  // A balance equal to the price is enough.
  for (Kind kind : {Hint, Skip, Walk})
    for (int coins : {30, 25, 24, 5, 4})
      for (bool tick : {false, true})
        for (Press press : {Press::Confirm, Press::Close}) {
          const int price = prices[kind];
          const bool enough = coins >= price;
          // Starts from a row where nothing happens: no panel, no answer, the same balance. The
          // branches below change just what differs.
          CostCase c{kind, coins, tick, press, 0, std::nullopt, coins, false};
          const bool answers = kind != Walk;
          if (enough && tick) {
            // A ticked, affordable request pays without a panel, so one row is enough. It is the
            // one marked Confirm, although the test presses nothing.
            if (press == Press::Close) continue;  // nothing to press
            c.coinsAfter = coins - price;
            if (answers) c.answer = true;
          } else if (press == Press::Confirm) {
            // Frame 1 asks for confirmation and frame 2 says that the coins are short. A hint with
            // 4 coins shows frame 2 even when ticked.
            c.frameShown = enough ? 1 : 2;
            if (enough) {
              c.coinsAfter = coins - price;
              if (answers) c.answer = true;
            } else {
              // No answer is expected yet: the request waits for more coins.
              c.coinsPanelOpens = true;
            }
          } else {
            c.frameShown = enough ? 1 : 2;
            // Closing the cost panel refuses the request, whether or not the balance would have
            // covered it.
            if (answers) c.answer = false;
          }
          cases.push_back(c);
        }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Balances, CostPanelTest, ::testing::ValuesIn(costCases()),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(ServicesTest, TickOnTheConfirmFrameIsSavedBothWays) {
  startServices();
  loadFakeLevel();
  // 30 coins cover both the hint at 5 and the walkthrough at 25, so both panels open on their
  // confirm frame, where the box is pressed.
  host_->totalCoins = 30;
  host_->deductHintPuzzleCoins(1, 1, [](bool) {});
  ASSERT_TRUE(tap("mcHintPuzzleContainer/chk_box"));
  EXPECT_TRUE(host_->dontshow_hintvar);
  EXPECT_TRUE(saved("dontshow_hintvar").asBool(false));
  EXPECT_EQ(host_->costPanels().mcHintPuzzle()->child<engine::Clip>("chk_box")->currentFrame(), 2);
  ASSERT_TRUE(tap("mcHintPuzzleContainer/chk_box"));
  EXPECT_FALSE(host_->dontshow_hintvar);
  EXPECT_FALSE(saved("dontshow_hintvar").asBool(true));
  host_->walkthroughFun(50);
  ASSERT_TRUE(tap("mcWalkthrough/chk_box"));
  // The walkthrough's box writes a field of its own, separate from the hint's.
  EXPECT_TRUE(saved("dontshow_videovar").asBool(false));
}

TEST_F(ServicesTest, SkipResumesWhenAGainCoversThePrice) {
  startServices();
  loadFakeLevel();
  // 20 is below the price of 25, so confirming leads to the coins panel. One video makes it 30,
  // which is enough to resume.
  host_->totalCoins = 20;
  std::vector<bool> answers;
  host_->deductSkipPuzzleCoins(1, 1, [&](bool paid) { answers.push_back(paid); });
  ASSERT_TRUE(tap("mcSkipPuzzleContainer/btnConfirm"));
  ASSERT_TRUE(host_->coinsPanel().shown());
  scripted_->listeners.onRewarded();  // 30 coins
  EXPECT_FALSE(host_->coinsPanel().shown());
  ASSERT_TRUE(host_->costPanels().mcSkipPuzzleContainer().visible);
  EXPECT_EQ(host_->costPanels().mcSkipPuzzle()->currentFrame(), 1);
  EXPECT_EQ(host_->costPanels().mcSkipPuzzle()->child<engine::TextField>("txtCoins")->text(), "30");
  // Without the tick, resuming only asks again; the 25 coins are taken on this second confirm,
  // leaving 5.
  ASSERT_TRUE(tap("mcSkipPuzzleContainer/btnConfirm"));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(host_->totalCoins, 5);
  // A later gain finds nothing pending: no second panel, no second payment.
  scripted_->listeners.onRewarded();
  scripted_->listeners.onRewarded();
  scripted_->listeners.onRewarded();
  EXPECT_FALSE(host_->costPanels().mcSkipPuzzleContainer().visible);
  // 5 + 3 * 10 = 35 covers another skip, so a request still held as pending would show up here.
  EXPECT_EQ(host_->totalCoins, 35);
  EXPECT_EQ(answers.size(), 1u);
}

// A gain that arrives inside a frame action (the daily gift credits at the end
// of its opening animation) opens the pending panel again on its confirm frame
// with the new balance, also after a language switch moved it to the frame it
// opens from.
TEST_F(ServicesTest, EachPanelResumedInsideAFrameActionShowsTheNewBalanceOnItsConfirmFrame) {
  for (Kind kind : {Hint, Skip, Walk})
    for (bool switched : {false, true}) {
      SCOPED_TRACE(std::string(kind == Hint   ? "hint"
                               : kind == Skip ? "skip"
                                              : "walkthrough") +
                   (switched ? " after a language switch" : ""));
      startServices();
      loadFakeLevel();
      host_->totalCoins = 0;
      std::vector<bool> answers;
      auto answer = [&answers](bool paid) { answers.push_back(paid); };
      CostPanels& costs = host_->costPanels();
      engine::Clip& shown = kind == Hint   ? costs.mcHintPuzzleContainer()
                            : kind == Skip ? costs.mcSkipPuzzleContainer()
                                           : costs.mcWalkthrough();
      if (kind == Hint) host_->deductHintPuzzleCoins(1, 1, answer);
      if (kind == Skip) host_->deductSkipPuzzleCoins(1, 1, answer);
      if (kind == Walk) host_->walkthroughFun(switched ? 42 : 41);  // one paid page each
      // With no coins, confirming opens the coins panel. Closing that panel keeps the request
      // pending, which the rest of the test relies on.
      ASSERT_TRUE(tap(shown.name() + "/btnConfirm"));
      ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
      if (switched) {
        host_->languge = *engine::Language::fromLabel("german");
        // Applies the new language to the panels while the request is still pending.
        host_->Titlecontinuefun15();
      }
      // Runs the gain as a frame action. The balance is set directly, so checkYouHaveEnoughCoins()
      // has to be called to resume the request.
      engine_->frames().runAction([&] {
        host_->totalCoins = 100;
        host_->checkYouHaveEnoughCoins();
      });
      ASSERT_TRUE(shown.visible);
      // Looked up after the resume, since the language switch may have moved the container to
      // another frame.
      engine::Clip* panel = kind == Hint   ? costs.mcHintPuzzle()
                            : kind == Skip ? costs.mcSkipPuzzle()
                                           : &costs.mcWalkthrough();
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->currentFrame(), 1);
      EXPECT_EQ(panel->child<engine::TextField>("txtCoins")->text(), "100");
      auto* question = panel->child<engine::LocalizedTextClip>("question");
      ASSERT_NE(question, nullptr);
      EXPECT_EQ(question->currentFrameLabel(), switched ? "german" : "english");
      ASSERT_TRUE(tap(shown.name() + "/btnConfirm"));
      EXPECT_FALSE(shown.visible);
      // The hint costs 5 and the other two cost 25, so 100 becomes 95 or 75.
      EXPECT_EQ(host_->totalCoins, kind == Hint ? 95 : 75);
      EXPECT_EQ(answers, kind == Walk ? std::vector<bool>{} : std::vector<bool>{true});
      // Ends this run while the answers vector that the callback refers to is still in scope.
      stop();
    }
}

TEST_F(ServicesTest, TickedHintResumePaysAtOnceAfterTheCoinsPanelWasClosed) {
  startServices();
  loadFakeLevel();
  host_->totalCoins = 0;
  // The tick does not hide the panel when the coins are short, so there is still a confirm button
  // to press.
  host_->dontshow_hintvar = true;
  std::vector<bool> answers;
  host_->deductHintPuzzleCoins(1, 1, [&](bool paid) { answers.push_back(paid); });
  ASSERT_TRUE(tap("mcHintPuzzleContainer/btnConfirm"));
  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  EXPECT_TRUE(answers.empty());       // closing short answers nothing
  scripted_->listeners.onRewarded();  // the late video still resumes
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The reward makes 10 and the ticked hint takes its 5 with no further question.
  EXPECT_EQ(host_->totalCoins, 5);
  EXPECT_FALSE(host_->costPanels().mcHintPuzzleContainer().visible);
}

TEST_F(ServicesTest, AnUnloadedLevelNeverHearsFromItsPendingRequest) {
  startServices();
  loadFakeLevel();
  host_->totalCoins = 0;
  int answers = 0;
  host_->deductHintPuzzleCoins(1, 1, [&](bool) { ++answers; });
  ASSERT_TRUE(tap("mcHintPuzzleContainer/btnConfirm"));
  ASSERT_TRUE(tap("mcEarnCoins/btnClose"));
  // Leaving the level must drop the pending request, because its callback belongs to the level
  // that is released next.
  host_->MainMenu();
  root_.reset();
  scripted_->listeners.onRewarded();
  EXPECT_EQ(answers, 0);
  // The 10 coins would have covered the hint at 5, so an untouched balance shows that nothing was
  // resumed.
  EXPECT_EQ(host_->totalCoins, 10);
  EXPECT_FALSE(host_->costPanels().mcHintPuzzleContainer().visible);
}

TEST_F(ServicesTest, NewRequestReplacesTheHeldCallback) {
  startServices();
  loadFakeLevel();
  host_->totalCoins = 30;
  int first = 0, second = 0;
  host_->deductHintPuzzleCoins(1, 1, [&](bool) { ++first; });
  host_->deductHintPuzzleCoins(1, 1, [&](bool) { ++second; });
  ASSERT_TRUE(tap("mcHintPuzzleContainer/btnConfirm"));
  // The replaced callback is dropped without even a refusal; only the second request hears of the
  // payment.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

class FreeWalkthroughTest : public ServicesTest, public ::testing::WithParamInterface<int> {};

TEST_P(FreeWalkthroughTest, OpensAtOnceWithoutCoinsAndIsRemembered) {
  const int n = GetParam();
  startServices();
  host_->walkthroughFun(n);
  EXPECT_FALSE(host_->costPanels().mcWalkthrough().visible);
  ASSERT_EQ(browser_->opened().size(), 1u);
  EXPECT_EQ(browser_->opened()[0], host_->setting("walkthrough_base") + std::to_string(n));
  EXPECT_TRUE(saved(numbered("isWalkthroughEnabled_level_id_", n)).asBool(false));
  // The balance is 0 throughout, so the page can open only if the level is free.
  EXPECT_EQ(host_->totalCoins, 0);
}

// Range() leaves out its end, so this runs levels 1 to 5.
INSTANTIATE_TEST_SUITE_P(LevelsOneToFive, FreeWalkthroughTest, ::testing::Range(1, 6));

TEST_F(ServicesTest, PaidWalkthroughStaysFreeAfterARestart) {
  startServices();
  // Exactly one payment's worth: after the restart there is nothing left to pay with, so the
  // second opening has to be free.
  host_->totalCoins = 25;
  host_->walkthroughFun(41);
  ASSERT_TRUE(tap("mcWalkthrough/btnConfirm"));
  EXPECT_EQ(host_->totalCoins, 0);
  restart();
  toTitle();
  EXPECT_TRUE(host_->isWalkthroughEnabled_level_id[41]);
  host_->walkthroughFun(41);
  EXPECT_FALSE(host_->costPanels().mcWalkthrough().visible);
  // One opening from the payment and one from after the restart; the browser's list carries over
  // between the runs.
  EXPECT_EQ(browser_->opened().size(), 2u);
  // Level 6 is not free.
  host_->walkthroughFun(6);
  EXPECT_TRUE(host_->costPanels().mcWalkthrough().visible);
  // Frame 2, because the balance is 0.
  EXPECT_EQ(host_->costPanels().mcWalkthrough().currentFrame(), 2);
}

TEST_F(ServicesTest, AddressTableHasAnEntryPerLevelAndAnEmptyFirst) {
  toLevelSelect();
  const auto& table = host_->costPanels().arrWalkthroughUrl;
  // 108 levels plus the empty entry at index 0, so a level number is used as the index without
  // subtracting 1.
  EXPECT_EQ(table.size(), 109u);
  EXPECT_TRUE(table[0].empty());
  EXPECT_EQ(table[108], host_->setting("walkthrough_base") + "108");
}

TEST_F(ServicesTest, LanguageChangeInsideALevelReframesTheCostPanels) {
  startServices();
  loadFakeLevel();
  host_->totalCoins = 30;
  host_->deductHintPuzzleCoins(1, 1, [](bool) {});
  ASSERT_TRUE(tap("mcHintPuzzleContainer/btnClose"));
  host_->languge = *engine::Language::fromLabel("german");
  host_->Titlecontinuefun15();
  // The two containers have a frame per language. The walkthrough panel uses its own frames for
  // confirm and short, so it must stay on 1.
  EXPECT_EQ(host_->costPanels().mcHintPuzzleContainer().currentFrame(), 2);
  EXPECT_EQ(host_->costPanels().mcSkipPuzzleContainer().currentFrame(), 2);
  EXPECT_EQ(host_->costPanels().mcWalkthrough().currentFrame(), 1);
  // Differs from the earlier 30, so a text left over from before the switch would be noticed.
  host_->totalCoins = 12;
  host_->deductHintPuzzleCoins(1, 1, [](bool) {});
  EXPECT_EQ(host_->costPanels().mcHintPuzzle()->child<engine::TextField>("txtCoins")->text(), "12");
  auto* question = host_->costPanels().mcHintPuzzle()->child<engine::LocalizedTextClip>("question");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->currentFrameLabel(), "german");
}

}  // namespace
}  // namespace host::test
