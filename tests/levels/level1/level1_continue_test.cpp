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

}  // namespace
}  // namespace level1_test
