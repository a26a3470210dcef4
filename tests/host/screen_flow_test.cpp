/*
 * Walks through the host's screens by tapping objects by path, then reads the screen label, clip
 * frames, texts and the saved record. toSetPage() is the common way in, going from a start through
 * the title to the page of one level set. Tests that call restart() tell what the save keeps from
 * what lasts for one run.
 */
#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

class ScreenFlow : public HostFixture {
 protected:
  // Setting LangEnter by hand skips the language page. Button b2 leads to screen "g3", hence set +
  // 1 in the last check.
  void toSetPage(int set) {
    start();
    toTitle();
    host_->LangEnter = true;
    ASSERT_TRUE(tap("Titlecontinue34"));
    ASSERT_EQ(host_->screenLabel(), "levelselect");
    ASSERT_TRUE(tap("b" + std::to_string(set)));
    ASSERT_EQ(host_->screenLabel(), "g" + std::to_string(set + 1));
  }
  // A missing object and an object that is no Clip both give -1, so a wrong path fails the
  // comparison instead of dereferencing null.
  int frameOf(const std::string& path) const {
    auto* clip = dynamic_cast<engine::Clip*>(find(path));
    return clip ? clip->currentFrame() : -1;
  }
  std::string textOf(const std::string& path) const {
    auto* text = dynamic_cast<engine::TextField*>(find(path));
    return text ? text->text() : "<none>";
  }
};

TEST_F(ScreenFlow, NewInstallPassesTheLanguagePageOnce) {
  start();
  toTitle();
  ASSERT_TRUE(tap("Titlecontinue34"));
  EXPECT_EQ(host_->screenLabel(), "lang");
  EXPECT_EQ(frameOf("l1"), 2);
  EXPECT_EQ(frameOf("l2"), 1);
  ASSERT_TRUE(tap("Titlecontinue"));
  EXPECT_EQ(host_->screenLabel(), "levelselect");
  EXPECT_TRUE(host_->LangEnter);
  // The default is false, so a field that was never saved fails here.
  EXPECT_TRUE(savedRecord()->value("LangEnter").asBool(false));
  EXPECT_TRUE(host_->newGift);  // first visit recorded

  // The second run goes from the title straight to the level sets, because LangEnter was saved
  // when the player continued.
  restart();
  toTitle();
  ASSERT_TRUE(tap("Titlecontinue34"));
  EXPECT_EQ(host_->screenLabel(), "levelselect");
}

TEST_F(ScreenFlow, LanguageButtonChoosesSavesAndFramesTheContinueButton) {
  start();
  toTitle();
  ASSERT_TRUE(tap("Titlecontinue34"));
  ASSERT_TRUE(tap("l18"));
  EXPECT_EQ(host_->languge, "Chinesesimplified");
  EXPECT_EQ(host_->str3, "18");
  // The number in the button's name, l18, is also the frame of the continue button and of
  // lang_btn.
  EXPECT_EQ(frameOf("Titlecontinue"), 18);
  EXPECT_EQ(frameOf("l18"), 2);
  EXPECT_EQ(frameOf("l1"), 1);
  EXPECT_EQ(frameOf("lang_btn"), 18);
  EXPECT_EQ(savedRecord()->value("languge").asString(), "Chinesesimplified");
  ASSERT_EQ(analytics_->count("Quarrowin-LangageSelected"), 1);
  EXPECT_EQ(analytics_->events.back().label, "LevelNumChinesesimplified");

  // Left before continuing: the page shows again with the choice highlighted.
  restart();
  toTitle();
  ASSERT_TRUE(tap("Titlecontinue34"));
  // Choosing a language does not count as passing the page; continuing does. The choice itself is
  // already saved.
  EXPECT_EQ(host_->screenLabel(), "lang");
  EXPECT_EQ(frameOf("l18"), 2);
  EXPECT_EQ(frameOf("Titlecontinue"), 18);
}

TEST_F(ScreenFlow, TitleMoreGamesPanelOpensAndCloses) {
  start();
  toTitle();
  EXPECT_FALSE(find("panel2")->visible);
  ASSERT_TRUE(tap("mcmorebtn2"));
  EXPECT_TRUE(find("panel2")->visible);
  EXPECT_TRUE(find("recommendbtn2")->visible);
  // The opening button hides while its panel is open and comes back on closing.
  EXPECT_FALSE(find("mcmorebtn2")->visible);
  ASSERT_TRUE(tap("mcClose12"));
  EXPECT_FALSE(find("panel2")->visible);
  EXPECT_TRUE(find("mcmorebtn2")->visible);
}

TEST_F(ScreenFlow, PageMemoryLastsTheRunOnly) {
  toSetPage(2);  // "g3"
  EXPECT_FALSE(find("prevBtn")->visible);
  ASSERT_TRUE(tap("nextBtn"));
  ASSERT_TRUE(tap("nextBtn"));
  // The page starts at 1, so two presses give 3.
  EXPECT_EQ(host_->Fframe3, 3);
  EXPECT_EQ(frameOf("TotalLevel"), 3);
  EXPECT_TRUE(find("L57"));
  // The caption counts within the set: level 57 reads 57 - 40 = 17.
  EXPECT_EQ(textOf("L57/Txt"), "17");

  host_->MainMenu();  // as from a level
  EXPECT_EQ(host_->screenLabel(), "g3");
  EXPECT_EQ(frameOf("TotalLevel"), 3);
  // Leaving for the set list and coming back keeps the page as well.
  ASSERT_TRUE(tap("MainMeneumc"));
  ASSERT_TRUE(tap("b2"));
  EXPECT_EQ(frameOf("TotalLevel"), 3);

  restart();
  // The page is not restored from the save, so a new run begins at 1.
  EXPECT_EQ(host_->Fframe3, 1);
}

TEST_F(ScreenFlow, LastPageOfTheThirdSetHasFourButtons) {
  toSetPage(3);  // "g4"
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tap("nextBtn"));
  EXPECT_EQ(host_->Fframe4, 4);
  EXPECT_FALSE(find("nextBtn")->visible);
  EXPECT_TRUE(find("prevBtn")->visible);
  for (int n = 105; n <= 108; ++n) {
    ASSERT_TRUE(find("L" + std::to_string(n))) << n;
    // The caption counts from the start of the set, so 105 reads 25, while the button's frame
    // follows the full level number.
    EXPECT_EQ(textOf("L" + std::to_string(n) + "/Txt"), std::to_string(n - 80));
    EXPECT_EQ(frameOf("L" + std::to_string(n)), n);
  }
  EXPECT_FALSE(find("L104"));
  EXPECT_FALSE(find("L109"));
}

TEST_F(ScreenFlow, CompletedLevelShowsItsMarkAlsoAfterARestart) {
  toSetPage(1);
  EXPECT_EQ(frameOf("L3/Mc"), 1);
  // Records level 3 as completed without playing it. The set page is then left and entered again
  // before its mark is read.
  host_->shared_object(3);
  ASSERT_TRUE(tap("MainMeneumc"));
  ASSERT_TRUE(tap("b1"));
  EXPECT_EQ(frameOf("L3/Mc"), 2);
  EXPECT_EQ(frameOf("L4/Mc"), 1);

  restart();
  toTitle();
  host_->LangEnter = true;
  ASSERT_TRUE(tap("Titlecontinue34"));
  closeNewGamePanel();
  ASSERT_TRUE(tap("b1"));
  EXPECT_EQ(frameOf("L3/Mc"), 2);
}

TEST_F(ScreenFlow, ClickBetweenButtonsDoesNothing) {
  toSetPage(1);
  engine::DisplayObject* first = find("L1");
  engine::DisplayObject* second = find("L2");
  // artRect() is in the object's own coordinates and tapAt() takes stage coordinates, so the
  // transform comes first.
  engine::Rect a = first->stageTransform().apply(first->artRect());
  engine::Rect b = second->stageTransform().apply(second->artRect());
  // The middle of the gap: with a right edge at 100 and the next left edge at 120, the tap lands
  // at 110.
  tapAt({(a.right() + b.x) / 2, a.center().y});
  EXPECT_EQ(host_->screenLabel(), "g2");
  EXPECT_EQ(host_->ssst, 0);

  // A press on the number or the mark counts as a press on the button.
  engine::DisplayObject* number = find("L2/Txt");
  tapAt(number->stageTransform().apply(number->artRect()).center());
  EXPECT_EQ(host_->screenLabel(), "gamepage");
  EXPECT_EQ(host_->ssst, 2);
  EXPECT_EQ(host_->urlstr, host_->storageBase + "/assets/Game2.so");
}

TEST_F(ScreenFlow, MuteButtonFollowsItsFrameAndSaves) {
  toSetPage(1);
  EXPECT_EQ(frameOf("btnMute"), 1);
  ASSERT_TRUE(tap("btnMute"));
  EXPECT_EQ(frameOf("btnMute"), 2);
  EXPECT_FALSE(host_->effectsoundoff);
  // effectsoundoff is true on frame 1 and false on frame 2. The default of true makes an unsaved
  // field fail.
  EXPECT_FALSE(savedRecord()->value("effectsoundoff").asBool(true));
  host_->mutefun();  // a level's mute button
  EXPECT_TRUE(host_->effectsoundoff);
  // mutefun() changes the flag without being given the button, so the frame is checked on the next
  // screen.
  ASSERT_TRUE(tap("MainMeneumc"));
  EXPECT_EQ(frameOf("btnMute"), 1);
}

TEST_F(ScreenFlow, HowToPlayPanelPlaysOnceAndSkips) {
  toSetPage(1);
  EXPECT_FALSE(find("playpanel")->visible);
  ASSERT_TRUE(tap("playbtn"));
  EXPECT_TRUE(find("playpanel")->visible);
  EXPECT_TRUE(find("skipbtn")->visible);
  engine_->advanceBy(5000);
  EXPECT_FALSE(find("playpanel")->visible);
  // Playing to frame 100 hides the panel but leaves skipbtn visible; pressing skipbtn hides both.
  EXPECT_EQ(frameOf("playpanel"), 100);
  EXPECT_TRUE(find("skipbtn")->visible);
  ASSERT_TRUE(tap("playbtn"));
  ASSERT_TRUE(tap("skipbtn"));
  EXPECT_FALSE(find("playpanel")->visible);
  EXPECT_FALSE(find("skipbtn")->visible);
}

TEST_F(ScreenFlow, CoinTextShowsTheBalance) {
  toSetPage(1);
  EXPECT_EQ(textOf("coinTxt"), "0");
  host_->WatchVideoSuccess();
  // One watched video is worth 10 coins, and both the text and the save follow without another
  // step.
  EXPECT_EQ(textOf("coinTxt"), "10");
  EXPECT_EQ(savedRecord()->value("tcoin").asInt(), 10);
}

}  // namespace
}  // namespace host::test
