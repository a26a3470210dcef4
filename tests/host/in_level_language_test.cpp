// A language switch inside a running installed level, through the host's own
// language panel: the level's clock label, bottom bar and hints, and the host's
// panels, show the new language, switch after switch.
#include <functional>
#include <string>
#include <vector>

#include "engine/localized_text_clip.h"
#include "host/panels/coins_panel.h"
#include "host/panels/cost_panels.h"
#include "host/services/pause_and_exit.h"
#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

#ifdef HOST_TEST_INSTALLED

// Every language-framed text below root, with its path, shown or not.
void eachText(engine::DisplayObject& root, const std::string& path,
              const std::function<void(engine::LocalizedTextClip&, const std::string&)>& visit) {
  for (const auto& child : root.children()) {
    std::string at = path + "/" + child->name();
    if (auto* text = dynamic_cast<engine::LocalizedTextClip*>(child.get())) visit(*text, at);
    eachText(*child, at, visit);
  }
}

// The texts below root that do not show the language.
std::vector<std::string> textsNotIn(engine::DisplayObject& root, const std::string& label) {
  std::vector<std::string> wrong;
  eachText(root, root.name(), [&](engine::LocalizedTextClip& text, const std::string& at) {
    if (text.currentFrameLabel() != label) wrong.push_back(at + " " + text.currentFrameLabel());
  });
  return wrong;
}

bool isHintIcon(const std::string& name) {
  return name.size() > 4 && name.rfind("hint", 0) == 0 &&
         name.find_first_not_of("0123456789", 4) == std::string::npos;
}

void eachHintIcon(engine::DisplayObject& root, const std::function<void(engine::Clip&)>& visit) {
  for (const auto& child : root.children()) {
    if (auto* clip = child->asClip(); clip && isHintIcon(child->name())) visit(*clip);
    eachHintIcon(*child, visit);
  }
}

class InLevelLanguageTest : public HostFixture, public testing::WithParamInterface<int> {
 protected:
  // A new game of the installed level, on its first room.
  void playLevel(int n) {
    start(HOST_TEST_INSTALLED);
    toTitle();
    host_->LangEnter = true;
    ASSERT_TRUE(tap("Titlecontinue34"));
    closeNewGamePanel();
    ASSERT_TRUE(tap(n <= 40 ? "b1" : n <= 80 ? "b2" : "b3"));
    ASSERT_TRUE(tap("L" + std::to_string(n)));
    for (int t = 0; t < 3000 && host_->loadedLevelNumber() == 0; t += 42) engine_->advanceBy(42);
    ASSERT_EQ(host_->loadedLevelNumber(), n);
    // Level 41's start screen names its play button btnPlay.
    ASSERT_TRUE(tap(n == 41 ? "btnPlay" : "playbtn"));
    engine_->advanceBy(1000);
    ASSERT_TRUE(tap("backbtn"));
    engine_->advanceBy(100);
    ASSERT_EQ(level().currentLabel(), "main1");
  }
  engine::Clip& level() const { return *host_->levelController(); }
  // The level's language button, a language on the host's panel, its continue.
  void switchTo(int button) {
    ASSERT_TRUE(tap("lan_btn"));
    ASSERT_TRUE(tap("languagePanel/l" + std::to_string(button)));
    ASSERT_TRUE(tap("Titlecontinue5"));
    ASSERT_TRUE(level().visible);
  }
  // Every scene of the level, each hint icon opened in it.
  void eachSceneWithItsHintsOpen(const std::function<void(const std::string&)>& check) {
    for (const auto& [label, frame] : level().labels()) {
      if (label == "start" || label == "inst" || label == "game" || label == "cong") continue;
      level().gotoAndStop(label);
      engine_->advanceBy(50);
      eachHintIcon(level(), [](engine::Clip& icon) { icon.gotoAndStop(2); });
      check(label);
    }
  }
  std::string frameLabelOf(const std::string& path) const {
    auto* text = dynamic_cast<engine::LocalizedTextClip*>(find(path));
    return text ? text->currentFrameLabel() : "(none)";
  }
};

TEST_P(InLevelLanguageTest, EveryTextOfTheLevelTakesEachNewLanguage) {
  playLevel(GetParam());
  // A scene with hint icons, where the switches happen.
  std::string hintScene;
  eachSceneWithItsHintsOpen([&](const std::string& scene) {
    int icons = 0;
    eachHintIcon(level(), [&](engine::Clip&) { ++icons; });
    if (hintScene.empty() && icons > 0) hintScene = scene;
  });
  ASSERT_FALSE(hintScene.empty());
  const int buttons[] = {5, 8, 2, 1, 19};  // german, japanese, arabic, english, Chinesetraditional
  bool hintsOpen = true;
  for (int button : buttons) {
    const std::string label = engine::Language::fromButton(button)->label();
    SCOPED_TRACE(label + (hintsOpen ? ", hints open" : ", hints closed"));
    level().gotoAndStop(hintScene);
    engine_->advanceBy(50);
    eachHintIcon(level(), [&](engine::Clip& icon) { icon.gotoAndStop(hintsOpen ? 2 : 1); });
    switchTo(button);
    EXPECT_EQ(level().currentLabel(), hintScene);
    EXPECT_EQ(frameLabelOf("timeLabel"), label);
    for (const char* bar : {"lan_btn", "mcc", "MainMeneumc"}) EXPECT_EQ(frameLabelOf(bar), label);
    EXPECT_EQ(textsNotIn(level(), label), std::vector<std::string>{}) << "on screen at the switch";
    // Hints opened after the switch, on the scene shown and on every other.
    eachHintIcon(level(), [](engine::Clip& icon) { icon.gotoAndStop(2); });
    EXPECT_EQ(textsNotIn(level(), label), std::vector<std::string>{}) << "opened after the switch";
    std::vector<std::string> wrong;
    eachSceneWithItsHintsOpen([&](const std::string& scene) {
      for (const auto& text : textsNotIn(level(), label)) wrong.push_back(scene + ": " + text);
    });
    EXPECT_EQ(wrong, std::vector<std::string>{}) << "shown after the switch";
    hintsOpen = !hintsOpen;
  }
}

TEST_P(InLevelLanguageTest, HostPanelsShowTheNewLanguageOpenedAfterASwitchOrOpenDuringOne) {
  playLevel(GetParam());
  struct Panel {
    const char* name;
    std::function<engine::Clip&()> open;
    std::function<void()> close;
  };
  const std::vector<Panel> panels = {
      {"pause popup",
       [&]() -> engine::Clip& {
         host_->deActivate();
         return host_->pauseAndExit().popupMc();
       },
       [&] { host_->continueFun(); }},
      {"exit panel",
       [&]() -> engine::Clip& {
         host_->buttonPressed();
         return host_->pauseAndExit().exit_panel();
       },
       [&] { host_->buttonPressed(); }},
      {"hint panel",
       [&]() -> engine::Clip& {
         host_->deductHintPuzzleCoins(1, 1, [](bool) {});
         return host_->costPanels().mcHintPuzzleContainer();
       },
       [&] { ASSERT_TRUE(tap("mcHintPuzzleContainer/btnClose")); }},
      {"skip panel",
       [&]() -> engine::Clip& {
         host_->deductSkipPuzzleCoins(1, 1, [](bool) {});
         return host_->costPanels().mcSkipPuzzleContainer();
       },
       [&] { ASSERT_TRUE(tap("mcSkipPuzzleContainer/btnClose")); }},
      {"walkthrough panel",
       [&]() -> engine::Clip& {
         host_->walkthroughFun(41);
         return host_->costPanels().mcWalkthrough();
       },
       [&] { ASSERT_TRUE(tap("mcWalkthrough/btnClose")); }},
      {"coins panel",
       [&]() -> engine::Clip& {
         host_->earnCoins();
         return *host_->coinsPanel().mcEarnCoins();
       },
       [&] { ASSERT_TRUE(tap("mcEarnCoins/btnClose")); }},
  };
  for (int button : {13, 20, 6}) {  // russian, dutch, greek
    const std::string label = engine::Language::fromButton(button)->label();
    switchTo(button);
    for (const Panel& panel : panels) {
      SCOPED_TRACE(std::string(panel.name) + " in " + label);
      for (int balance : {0, 100}) {  // both frames of the cost panels
        host_->totalCoins = balance;
        engine::Clip& shown = panel.open();
        EXPECT_TRUE(shown.effectivelyVisible());
        EXPECT_EQ(textsNotIn(shown, label), std::vector<std::string>{});
        panel.close();
        EXPECT_FALSE(shown.effectivelyVisible());
      }
    }
  }
  // The pause popup over the language panel, after a language was chosen and
  // before it is confirmed, already speaks it; the level does once confirmed.
  ASSERT_TRUE(tap("lan_btn"));
  ASSERT_TRUE(tap("languagePanel/l10"));
  host_->deActivate();
  EXPECT_EQ(frameLabelOf("popupMc/lanMc"), "malay");
  EXPECT_EQ(frameLabelOf("timeLabel"), "greek");
  host_->continueFun();
  ASSERT_TRUE(tap("Titlecontinue5"));
  EXPECT_EQ(frameLabelOf("timeLabel"), "malay");
  EXPECT_EQ(textsNotIn(*host_, "malay"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(InstalledLevels, InLevelLanguageTest, testing::Values(1, 41),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

#endif

}  // namespace
}  // namespace host::test
