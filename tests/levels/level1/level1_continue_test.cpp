#include <gtest/gtest.h>

#include "tests/levels/level1/level1_playthrough.h"

namespace level1_test {
namespace {

// Games left at awkward moments and continued after the module was loaded
// again over the host's record, as after a restart of the application.
class Level1Continue : public ::testing::Test {
 protected:
  Level1Continue() { engine.setAudio(&audio); }

  void leaveAndContinue() {
    d->reload(module);
    EXPECT_EQ(d->scene(), "start");
    ASSERT_TRUE(d->shown("continuebtn"));
    d->tap("continuebtn");
    d->wait(200);
  }
  // Run a step of play; a step that cannot be played fails the test.
  template <class Fn>
  void play(Fn fn) {
    try {
      fn(*d);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }

  Module module{QUARROWIN_LEVEL1_MODULE};
  RecordingAudio audio;
  engine::Engine engine;
  FakeHost host;
  std::unique_ptr<Driver> d = std::make_unique<Driver>(module, engine, host);
};

TEST_F(Level1Continue, LeftInACloseUpReopensItWithInventoryFlagsAndClock) {
  play([](Driver& g) {
    startNewGame(g);
    g.go({"zoom1"});
    g.take({"matchbox"});
    g.go({"zoom8"});
    g.back();
    g.go({"zoom9"});
    g.tapTimes("lock1/n1", 1);
    g.tapTimes("lock1/n2", 2);
    g.tapTimes("lock1/n4", 3);
    g.wait(1500);
    g.take({"lock1/mc"});
    g.wait(2000);
  });
  const int seconds = d->number("timeCount");
  EXPECT_GE(seconds, 3);
  leaveAndContinue();
  EXPECT_EQ(d->scene(), "zoom9");
  EXPECT_EQ(d->inventory(), (std::vector<int>{16, 11}));
  EXPECT_TRUE(d->flag("puzzlesolved1"));
  EXPECT_TRUE(d->flag("Bhit1"));
  EXPECT_TRUE(d->flag("key1_taken"));
  EXPECT_EQ(d->number("timeCount"), seconds);
  // The open lock offers nothing more; the back button leads to the desk the
  // lock box stands on, and from there to the study.
  EXPECT_FALSE(d->shown("lock1/mc"));
  d->wait(1000);
  EXPECT_EQ(d->number("timeCount"), seconds + 1);
  EXPECT_NE(d->gm().clockText(), "0:0");
  play([](Driver& g) { g.back(); });
  EXPECT_EQ(d->scene(), "zoom1");
  play([](Driver& g) { g.back(); });
  EXPECT_EQ(d->scene(), "main1");
}

TEST_F(Level1Continue, LeftInsideAnInnerViewReopensTheSceneItWasOpenedFrom) {
  play([](Driver& g) {
    startNewGame(g);
    g.go({"zoom2"});
    g.take({"bow"});
    g.back();
    g.go({"zoom11"});
    g.take({"smallrope"});
    g.pressItem(3);
    g.drag(1, "A");
    g.wait(600);
  });
  ASSERT_EQ(d->scene(), "iner1");
  EXPECT_TRUE(d->flag("i1_Hit"));
  leaveAndContinue();
  EXPECT_EQ(d->scene(), "zoom11");
  EXPECT_EQ(d->inventory(), (std::vector<int>{3}));
  EXPECT_TRUE(d->shown("i1"));
  play([](Driver& g) { g.pressItem(3); });
  EXPECT_EQ(d->scene(), "iner1");
  // The bow keeps its rope: it rests on "end", ready for the arrow.
  EXPECT_EQ(d->frameOf("A"), 8);
}

TEST_F(Level1Continue, LeftDuringAFlightOffersTheItemAgain) {
  play([](Driver& g) {
    startNewGame(g);
    g.go({"zoom2"});
    g.tap("bow");
    g.wait(200);
  });
  EXPECT_FALSE(d->flag("bow_taken"));
  leaveAndContinue();
  EXPECT_EQ(d->scene(), "zoom2");
  EXPECT_TRUE(d->inventory().empty());
  EXPECT_TRUE(d->shown("bow"));
  play([](Driver& g) { g.take({"bow"}); });
  EXPECT_EQ(d->inventory(), (std::vector<int>{3}));
}

TEST_F(Level1Continue, LeftRightAfterTheSolvingClickShowsTheOpenLock) {
  play([](Driver& g) {
    startNewGame(g);
    g.go({"zoom1", "zoom8"});
    g.back();
    g.go({"zoom9"});
    g.tapTimes("lock1/n1", 1);
    g.tapTimes("lock1/n2", 2);
    g.tapTimes("lock1/n4", 3);
  });
  EXPECT_TRUE(d->flag("puzzlesolved1"));
  leaveAndContinue();
  EXPECT_EQ(d->scene(), "zoom9");
  EXPECT_EQ(d->frameOf("lock1"), 20);
  // Input is not left locked: the key can be taken.
  play([](Driver& g) { g.take({"lock1/mc"}); });
  EXPECT_EQ(d->inventory(), (std::vector<int>{11}));
}

TEST_F(Level1Continue, ExhaustedItemsLeaveAtTheNextStart) {
  play([](Driver& g) {
    startNewGame(g);
    g.go({"zoom2"});
    g.take({"bow"});
    g.back();
    g.go({"zoom11"});
    g.take({"smallrope"});
    g.back();
    g.go({"zoom7"});
    g.take({"arrow"});
    g.pressItem(3);
    g.drag(1, "A");
    g.wait(600);
    g.drag(5, "A");
    g.wait(600);
    g.take({"A/mc"});
  });
  // Taken inside the view, the loaded bow is there and the bow still too.
  EXPECT_EQ(d->inventory(), (std::vector<int>{3, 4}));
  leaveAndContinue();
  EXPECT_EQ(d->scene(), "zoom7");
  EXPECT_EQ(d->inventory(), (std::vector<int>{4}));
}

}  // namespace
}  // namespace level1_test

namespace level1_test {
namespace {

// A record of a game in progress in `label` holding `pictures` and `flags`.
contract::Record savedGame(const std::string& label, const std::vector<int>& pictures,
                           const std::vector<std::string>& flags) {
  auto r = amf3::makeObject();
  r->set("saved", "saved");
  r->set("labelname", label);
  r->set("timeCount", 100);
  for (int n = 1; n <= 66; ++n) {
    std::size_t i = static_cast<std::size_t>(n - 1);
    if (i < pictures.size())
      r->set(level1::named("inven", n),
             amf3::makeArray({true, true, pictures[i], level1::named("i", pictures[i])}));
    else
      r->set(level1::named("inven", n), amf3::makeArray());
  }
  for (const std::string& f : flags) r->set(f, true);
  return r;
}

class Level1Record : public Level1Continue {
 protected:
  void continueFrom(contract::Record record) {
    host.Game[1] = std::move(record);
    leaveAndContinue();
  }
};

TEST_F(Level1Record, CountersSavedAsTextComeBackAsNumbers) {
  auto r = savedGame("zoom40", {17}, {"i35_Hit", "i36_Hit"});
  r->set("cont1", "4");
  r->set("cont2", "3");
  continueFrom(r);
  EXPECT_EQ(d->scene(), "zoom40");
  EXPECT_EQ(d->number("cont1"), 4);
  EXPECT_EQ(d->number("cont2"), 3);
  EXPECT_FALSE(d->shown("hint8"));
  play([](Driver& g) { g.back(); });
  // The winch hatch shows only with both boxes full.
  EXPECT_FALSE(d->shown("zoom39"));
}

TEST_F(Level1Record, AWeightReleasedOverBothPansFillsPanAOnly) {
  continueFrom(savedGame("main3", {35, 36}, {}));
  ASSERT_EQ(d->scene(), "main3");
  // Let go midway between the two pans, so that the slot overlaps both.
  engine::Rect a = d->sceneObject("A")->stageBounds();
  engine::Rect b = d->sceneObject("B")->stageBounds();
  play([&](Driver& g) { g.dragTo(35, {(a.right() + b.x) / 2, a.center().y}); });
  d->wait(1500);
  EXPECT_TRUE(d->flag("i35_Hit"));
  EXPECT_FALSE(d->flag("i36_Hit"));
  EXPECT_EQ(d->inventory(), (std::vector<int>{36}));
}

TEST_F(Level1Record, TheNoteMustBeSeenBeforeLockP1Opens) {
  continueFrom(savedGame("zoom9", {}, {}));
  play([](Driver& g) {
    g.tapTimes("lock1/n1", 1);
    g.tapTimes("lock1/n2", 2);
    g.tapTimes("lock1/n4", 3);
  });
  EXPECT_FALSE(d->flag("puzzlesolved1"));
  EXPECT_FALSE(d->shown("hint10"));
  play([](Driver& g) {
    g.back();
    g.go({"zoom8"});
    g.back();
    g.go({"zoom9"});
  });
  EXPECT_TRUE(d->shown("hint10"));
  play([](Driver& g) {
    g.tapTimes("lock1/n1", 1);
    g.tapTimes("lock1/n2", 2);
    g.tapTimes("lock1/n4", 2);
  });
  EXPECT_FALSE(d->flag("puzzlesolved1"));
  play([](Driver& g) { g.tap("lock1/n4"); });
  EXPECT_TRUE(d->flag("puzzlesolved1"));
  d->wait(1500);
  EXPECT_FALSE(d->shown("hint10"));
}

TEST_F(Level1Record, TheSwapBoardStartsOverAndLeadsToTheCompartmentAgain) {
  continueFrom(savedGame("zoom36", {}, {"Chit4", "Chit5", "coin1_taken", "coin2_taken"}));
  EXPECT_EQ(d->frameOf("swap/n1"), 4);
  EXPECT_EQ(d->frameOf("swap/n5"), 5);
  play([](Driver& g) {
    for (auto [a, b] : {std::pair{"swap/n1", "swap/n2"}, std::pair{"swap/n1", "swap/n3"},
                        std::pair{"swap/n2", "swap/n5"}, std::pair{"swap/n3", "swap/n4"}}) {
      g.tap(a);
      g.tap(b);
    }
    g.wait(500);
  });
  EXPECT_EQ(d->scene(), "zoom34");
  // Opened once already: the compartment shows its open state, coins gone.
  EXPECT_EQ(d->frameOf("compartment"), 20);
  EXPECT_FALSE(d->shown("compartment/mc"));
  EXPECT_TRUE(d->shown("compartment/zoom35"));
}

// A record that names an inner view (written by hand: the game never saves
// one) continues in the study with the inventory as saved, not inside a view
// whose close button has nothing to go back to.
TEST_F(Level1Record, ASavedInnerViewContinuesInTheStudy) {
  continueFrom(savedGame("iner3", {16}, {}));
  EXPECT_EQ(d->scene(), "main1");
  EXPECT_EQ(host.Game[1]->value("labelname").asString(), "main1");
  EXPECT_EQ(d->inventory(), (std::vector<int>{16}));
  play([](Driver& g) {
    g.pressItem(16);
    g.closeView();
  });
  EXPECT_EQ(d->scene(), "main1");
}

TEST_F(Level1Record, RestoreTakesCountersFromTextAndNeverTheHintNumber) {
  auto r = savedGame("zoom12", {}, {});
  r->set("cont1", "4");
  r->set("cont2", "2");
  r->set("hintnum", 5);
  continueFrom(r);
  EXPECT_EQ(d->scene(), "zoom12");
  EXPECT_EQ(d->number("cont1"), 4);
  EXPECT_EQ(d->number("cont2"), 2);
  EXPECT_EQ(d->number("hintnum"), 0);
  EXPECT_EQ(d->number("langvar"), 1);
}

// The buttons fill the panel's holes in flag order whatever button is dropped;
// the panel opens 300 ms after the third and offers what is not yet taken.
TEST_F(Level1Record, ButtonsFillThePanelInOrderAndItOpensAfterTheThird) {
  continueFrom(savedGame("zoom23", {24, 22, 23}, {}));
  EXPECT_TRUE(d->shown("hint13"));
  play([](Driver& g) { g.drag(24, "A"); });
  EXPECT_TRUE(d->flag("i22_Hit"));
  EXPECT_FALSE(d->flag("i23_Hit"));
  EXPECT_GT(d->frameOf("A/b1"), 1);
  EXPECT_EQ(d->frameOf("A/b2"), 1);
  d->wait(1000);
  EXPECT_EQ(d->frameOf("A/b1"), 15);
  play([](Driver& g) { g.drag(22, "A"); });
  EXPECT_TRUE(d->flag("i23_Hit"));
  d->wait(1000);
  play([](Driver& g) { g.drag(23, "A"); });
  EXPECT_TRUE(d->flag("i24_Hit"));
  d->wait(200);
  EXPECT_EQ(d->frameOf("A"), 1);
  d->wait(100);
  EXPECT_GT(d->frameOf("A"), 1);
  d->wait(1500);
  EXPECT_EQ(d->frameOf("A"), 27);
  EXPECT_FALSE(d->shown("hint13"));
  EXPECT_TRUE(d->shown("A/mc"));
  EXPECT_TRUE(d->shown("A/mc2"));
  EXPECT_TRUE(d->inventory().empty());
  play([](Driver& g) {
    g.take({"A/mc"});
    g.back();
    g.go({"zoom23"});
  });
  EXPECT_EQ(d->frameOf("A"), 27);
  EXPECT_EQ(d->frameOf("A/b3"), 15);
  EXPECT_FALSE(d->shown("A/mc"));
  EXPECT_TRUE(d->shown("A/mc2"));
}

TEST_F(Level1Record, VasesLeftBeforeTheKeyIsTakenOfferItAtTheNextVisit) {
  continueFrom(savedGame("zoom31", {26, 25}, {}));
  play([](Driver& g) { g.drag(26, "A"); });
  EXPECT_TRUE(d->flag("i25_Hit"));
  EXPECT_FALSE(d->flag("i26_Hit"));
  d->wait(1200);
  play([](Driver& g) { g.drag(25, "A"); });
  EXPECT_TRUE(d->flag("i26_Hit"));
  d->wait(2500);
  play([](Driver& g) {
    g.back();
    g.go({"zoom31"});
  });
  EXPECT_EQ(d->frameOf("A"), 30);
  EXPECT_FALSE(d->shown("hint6"));
  play([](Driver& g) { g.take({"A/mc"}); });
  EXPECT_EQ(d->inventory(), (std::vector<int>{13}));
}

// A coin is refused while the box still plays the last one, and a fifth
// never counts; the count is saved as text.
TEST_F(Level1Record, ACoinBoxCountsFourCoinsOneAtATime) {
  continueFrom(savedGame("zoom40", {37, 38, 39, 40, 41}, {}));
  EXPECT_TRUE(d->shown("hint8"));
  play([](Driver& g) { g.drag(37, "A"); });
  EXPECT_EQ(d->number("cont1"), 1);
  EXPECT_EQ(host.Game[1]->value("cont1").asString(), "1");
  play([](Driver& g) { g.drag(38, "A"); });
  EXPECT_EQ(d->number("cont1"), 1);
  EXPECT_TRUE(d->holds(38));
  d->wait(1000);
  for (int coin : {38, 39, 40}) {
    play([coin](Driver& g) { g.drag(coin, "A"); });
    d->wait(1000);
  }
  EXPECT_EQ(d->number("cont1"), 4);
  EXPECT_EQ(host.Game[1]->value("cont1").asString(), "4");
  EXPECT_FALSE(d->shown("hint8"));
  play([](Driver& g) { g.drag(41, "A"); });
  EXPECT_EQ(d->number("cont1"), 4);
  EXPECT_EQ(d->inventory(), (std::vector<int>{41}));
}

TEST_F(Level1Record, TheChainWaitsForBothFullBoxesAndTheExitEndsTheLevel) {
  auto r = savedGame("zoom39", {17}, {"i35_Hit", "i36_Hit"});
  r->set("cont1", "4");
  r->set("cont2", "3");
  continueFrom(r);
  play([](Driver& g) { g.drag(17, "A"); });
  EXPECT_FALSE(d->flag("i17_Hit"));
  EXPECT_TRUE(d->holds(17));
  r = savedGame("zoom39", {17}, {"i35_Hit", "i36_Hit"});
  r->set("cont1", "4");
  r->set("cont2", "4");
  continueFrom(r);
  EXPECT_TRUE(d->shown("hint18"));
  play([](Driver& g) { g.drag(17, "A"); });
  EXPECT_TRUE(d->flag("i17_Hit"));
  d->wait(1500);
  EXPECT_EQ(d->scene(), "main3");
  d->wait(5000);
  EXPECT_EQ(d->scene(), "cong");
}

TEST_F(Level1Record, BallsFillTheBoxInOrderAndOpenItsButtons) {
  continueFrom(savedGame("zoom1", {18, 34, 33}, {}));
  play([](Driver& g) { g.pressItem(18); });
  ASSERT_EQ(d->scene(), "iner5");
  EXPECT_TRUE(d->shown("hint16"));
  play([](Driver& g) { g.drag(34, "A"); });
  EXPECT_TRUE(d->flag("i33_Hit"));
  EXPECT_FALSE(d->flag("i34_Hit"));
  d->wait(700);
  EXPECT_EQ(d->frameOf("A/b1"), 13);
  play([](Driver& g) { g.drag(33, "A"); });
  EXPECT_TRUE(d->flag("i34_Hit"));
  d->wait(700);
  EXPECT_EQ(d->frameOf("A"), 2);
  EXPECT_FALSE(d->shown("hint16"));
}

// Two presses on n1 and three on n2 in any order open the box; a press on a
// full button starts the counts over.
TEST_F(Level1Record, ThePressCountBoxOpensOnTwoAndThreePresses) {
  continueFrom(savedGame("zoom1", {18}, {"i33_Hit", "i34_Hit"}));
  play([](Driver& g) { g.pressItem(18); });
  ASSERT_EQ(d->scene(), "iner5");
  EXPECT_EQ(d->frameOf("A"), 2);
  EXPECT_FALSE(d->shown("hint16"));
  play([](Driver& g) { g.tapTimes("A/n1", 3); });
  play([](Driver& g) {
    for (const char* b : {"A/n2", "A/n1", "A/n2", "A/n1"}) g.tap(b);
  });
  EXPECT_FALSE(d->flag("Chit3"));
  play([](Driver& g) { g.tap("A/n2"); });
  EXPECT_TRUE(d->flag("Chit3"));
  d->wait(400);
  EXPECT_EQ(d->frameOf("A"), 3);
  play([](Driver& g) {
    g.take({"A/mc"});
    g.closeView();
  });
  EXPECT_EQ(d->scene(), "zoom1");
  EXPECT_EQ(d->inventory(), (std::vector<int>{9}));
}

TEST_F(Level1Record, TheChestWaitsForTheLatchWhichOpensOnItsThirdClick) {
  continueFrom(savedGame("zoom17", {}, {}));
  play([](Driver& g) {
    g.tapTimes("lock4/n1", 9);
    g.tapTimes("lock4/n2", 1);
    g.tapTimes("lock4/n3", 4);
    g.tapTimes("lock4/n4", 7);
  });
  EXPECT_FALSE(d->flag("puzzlesolved4"));
  EXPECT_FALSE(d->shown("hint11"));
  continueFrom(savedGame("zoom6", {}, {"i4_Hit"}));
  play([](Driver& g) { g.tapTimes("lock10", 2); });
  EXPECT_FALSE(d->flag("puzzlesolved10"));
  play([](Driver& g) { g.tapTimes("lock10", 2); });
  EXPECT_TRUE(d->flag("puzzlesolved10"));
  EXPECT_EQ(d->frameOf("lock10"), 4);
}

// The outer lock takes the lamp from the inventory; its inner lock is live on
// the opened box, also at a later visit.
TEST_F(Level1Record, TheLockBoxOpensItsInnerLock) {
  continueFrom(savedGame("zoom15", {5, 14, 2}, {"i27_Hit", "light_taken"}));
  EXPECT_TRUE(d->shown("hint17"));
  play([](Driver& g) {
    g.tapTimes("lock2/n1", 3);
    g.tapTimes("lock2/n2", 2);
    g.tapTimes("lock2/n3", 7);
    g.tapTimes("lock2/n4", 1);
  });
  EXPECT_TRUE(d->flag("puzzlesolved2"));
  EXPECT_EQ(d->inventory(), (std::vector<int>{5, 2}));
  d->wait(1500);
  EXPECT_EQ(d->frameOf("lock2"), 13);
  play([](Driver& g) {
    g.back();
    g.go({"zoom15"});
  });
  EXPECT_EQ(d->frameOf("lock2"), 13);
  play([](Driver& g) {
    g.tapTimes("lock2/s1", 1);
    g.tapTimes("lock2/s2", 3);
  });
  EXPECT_TRUE(d->flag("puzzlesolved3"));
  d->wait(1500);
  EXPECT_EQ(d->frameOf("lock2"), 28);
  EXPECT_FALSE(d->shown("hint17"));
  EXPECT_TRUE(d->shown("lock2/mc"));
}

// Knives only once the whole clue was seen, either knife in either slot; the
// papers leave as the underground opens, then the rope leads down.
TEST_F(Level1Record, TheHatchTakesKnivesAfterTheClueThenTheRope) {
  continueFrom(
      savedGame("zoom29", {19, 20, 2, 6, 7, 8, 9, 5},
                {"cluepaper1_taken", "cluepaper2_taken", "cluepaper3_taken", "cluepaper4_taken"}));
  EXPECT_FALSE(d->shown("hint4"));
  play([](Driver& g) { g.drag(20, "A/b2"); });
  EXPECT_FALSE(d->flag("i20_Hit"));
  play([](Driver& g) {
    g.back();
    g.pressItem(6);
  });
  EXPECT_EQ(d->scene(), "iner6");
  EXPECT_TRUE(d->flag("Bhit6"));
  play([](Driver& g) {
    g.closeView();
    g.go({"zoom29"});
  });
  EXPECT_TRUE(d->shown("hint4"));
  play([](Driver& g) { g.drag(2, "A/uground"); });
  EXPECT_FALSE(d->flag("i2_Hit"));
  play([](Driver& g) { g.drag(20, "A/b2"); });
  EXPECT_TRUE(d->flag("i20_Hit"));
  EXPECT_FALSE(d->flag("i19_Hit"));
  d->wait(1000);
  play([](Driver& g) { g.drag(19, "A/b1"); });
  EXPECT_TRUE(d->flag("i19_Hit"));
  d->wait(2000);
  EXPECT_EQ(d->frameOf("A/uground"), 15);
  EXPECT_EQ(d->inventory(), (std::vector<int>{2, 5}));
  play([](Driver& g) { g.drag(2, "A/uground"); });
  EXPECT_TRUE(d->flag("i2_Hit"));
  d->wait(1000);
  EXPECT_EQ(d->frameOf("A/uground"), 30);
  EXPECT_FALSE(d->shown("hint4"));
  play([](Driver& g) { g.tap("A/uground/main2"); });
  EXPECT_EQ(d->scene(), "main2");
}

TEST_F(Level1Record, APotLeavesOnlyOnceItsThreeCoinsAreTaken) {
  continueFrom(savedGame("zoom1", {31}, {"pot1_taken"}));
  play([](Driver& g) {
    g.pressItem(31);
    g.tap("pot");
  });
  d->wait(1500);
  EXPECT_TRUE(d->flag("Ahit3"));
  EXPECT_EQ(d->frameOf("pot"), 24);
  play([](Driver& g) {
    g.take({"pot/mc", "pot/mc2"});
    g.closeView();
  });
  EXPECT_TRUE(d->holds(31));
  play([](Driver& g) {
    g.pressItem(31);
    g.take({"pot/mc3"});
    g.closeView();
  });
  EXPECT_EQ(d->inventory(), (std::vector<int>{39, 40, 41}));
}

// Left before its opening ends, the compartment plays it again next time.
TEST_F(Level1Record, TheCompartmentOpensUntilItHasOnceReachedItsEnd) {
  continueFrom(savedGame("zoom34", {}, {"Chit4"}));
  EXPECT_GT(d->frameOf("compartment"), 1);
  play([](Driver& g) {
    g.back();
    g.go({"zoom34"});
  });
  EXPECT_FALSE(d->flag("Chit5"));
  EXPECT_GT(d->frameOf("compartment"), 1);
  d->wait(1500);
  EXPECT_EQ(d->frameOf("compartment"), 20);
  EXPECT_TRUE(d->flag("Chit5"));
}

TEST_F(Level1Record, ASwapTileClickedTwiceChangesNothingAndClearsTheChoice) {
  continueFrom(savedGame("zoom36", {}, {}));
  play([](Driver& g) {
    g.tap("swap/n1");
    g.tap("swap/n1");
    g.tap("swap/n2");
  });
  EXPECT_EQ(d->frameOf("swap/n1"), 4);
  EXPECT_EQ(d->frameOf("swap/n2"), 2);
  play([](Driver& g) { g.tap("swap/n3"); });
  EXPECT_EQ(d->frameOf("swap/n2"), 3);
  EXPECT_EQ(d->frameOf("swap/n3"), 2);
}

TEST_F(Level1Record, TheLampHintShowsUntilTheMatchLightsItAlsoWhenRestored) {
  continueFrom(savedGame("zoom1", {14, 27}, {}));
  play([](Driver& g) { g.pressItem(14); });
  EXPECT_TRUE(d->shown("hint2"));
  play([](Driver& g) { g.drag(27, "A"); });
  EXPECT_TRUE(d->flag("i27_Hit"));
  d->wait(1200);
  EXPECT_FALSE(d->shown("hint2"));
  continueFrom(savedGame("zoom1", {14}, {"i27_Hit"}));
  play([](Driver& g) { g.pressItem(14); });
  EXPECT_EQ(d->frameOf("A"), 20);
  EXPECT_FALSE(d->shown("hint2"));
}

// The arrow is refused until the rope is on the bow; then it gives the loaded
// bow, and the bow leaves when the view closes.
TEST_F(Level1Record, TheBowTakesTheRopeThenTheArrow) {
  continueFrom(savedGame("zoom1", {3, 5, 1}, {}));
  play([](Driver& g) {
    g.pressItem(3);
    g.drag(5, "A");
  });
  EXPECT_FALSE(d->flag("i5_Hit"));
  EXPECT_TRUE(d->shown("hint19"));
  play([](Driver& g) { g.drag(1, "A"); });
  EXPECT_TRUE(d->flag("i1_Hit"));
  d->wait(600);
  EXPECT_EQ(d->frameOf("A"), 8);
  play([](Driver& g) { g.drag(5, "A"); });
  EXPECT_TRUE(d->flag("i5_Hit"));
  d->wait(600);
  EXPECT_EQ(d->frameOf("A"), 16);
  EXPECT_FALSE(d->shown("hint19"));
  play([](Driver& g) {
    g.take({"A/mc"});
    g.closeView();
  });
  EXPECT_EQ(d->inventory(), (std::vector<int>{4}));
}

}  // namespace
}  // namespace level1_test
