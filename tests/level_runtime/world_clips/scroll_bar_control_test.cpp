/*
 * Tests a scroll bar whose knob position is reported as a fraction from 0 to 1 in steps of a
 * hundredth. Pointer events go in at stage coordinates through the engine, and each report lands
 * in a vector, so the tests can check both the values and how many there were. The knob may still
 * be gliding when its fraction is reported, so its position is read after the clock has moved on.
 */
#include "level_runtime/scroll_bar_control.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/shapes.h"

namespace {

using level_runtime::ScrollBarControl;

// The control's own parts: up arrow 0..28, track from 28 (410 long, knob 60),
// down arrow from 438; range 350. The stage is the surface.
class ScrollBarTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  std::shared_ptr<ScrollBarControl> bar = engine::make<ScrollBarControl>();
  std::vector<double> reports;

  void SetUp() override {
    engine.stage().addChild(bar);
    bar->initialize([this](double f) { reports.push_back(f); });
  }
  engine::DisplayObject* knob() const { return bar->findPath("mcTrack/mcDrag"); }
  // The middle of the 28 pixel down arrow: 438 + 14 = 452.
  static constexpr engine::Point kDown{14, 452};
  static constexpr engine::Point kUp{14, 14};
};

TEST_F(ScrollBarTest, PressOnTheTrackAtItsVeryStartCallsNothing) {
  // Track position 0 would put the knob's middle at 0 and its top at -30, which is held at 0. The
  // knob is already there, so nothing is reported.
  engine::Point start{1, 28};  // beside the knob, which is narrower than the track
  ASSERT_EQ(engine.hitTest(start)->name(), "mcBG");
  engine.pointerDown(start);
  engine.pointerUp(start);
  engine.advanceBy(500);
  EXPECT_EQ(knob()->y, 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ScrollBarTest, TrackPressAnimatesTheKnobAndFollowsMovesUntilRelease) {
  engine.pointerDown({1, 28 + 205});
  EXPECT_EQ(reports, std::vector<double>{0.5});  // (205 - 30) / 350
  // The report gives the target at once, while the knob has not yet reached 175.
  EXPECT_LT(knob()->y, 175);
  engine.advanceBy(400);
  EXPECT_DOUBLE_EQ(knob()->y, 175);
  // Far past the track, so the position is held at 350 and the fraction at 1.
  engine.pointerMove({1, 28 + 2000});
  EXPECT_EQ(reports.back(), 1);
  engine.pointerUp({1, 28 + 2000});
  engine.pointerMove({1, 28 + 100});
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ScrollBarTest, DownArrowPressAndReleaseMovesTwoPixelsAndReportsOnce) {
  engine.pointerDown(kDown);
  engine.pointerUp(kDown);
  EXPECT_EQ(knob()->y, 2);
  // 2 / 350 is 0.0057, which rounds to 0.01.
  EXPECT_EQ(reports, std::vector<double>{0.01});
  engine.advanceBy(1000);
  EXPECT_EQ(knob()->y, 2);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScrollBarTest, HoldingTheDownArrowOneSecondMovesAbout82PixelsReportingOnlyChanges) {
  engine.pointerDown(kDown);
  engine.advanceBy(1000);
  engine.pointerUp(kDown);
  // The press itself moves 2 pixels and the held second adds 80.
  EXPECT_EQ(knob()->y, 82);
  ASSERT_FALSE(reports.empty());
  EXPECT_LT(reports.size(), 81u);
  // Several small moves can round to the same hundredth; such repeats are not reported, so the
  // values strictly rise up to 82 / 350 = 0.234, given as 0.23.
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i], reports[i - 1]);
  EXPECT_DOUBLE_EQ(reports.back(), 0.23);
  engine.advanceBy(1000);
  EXPECT_EQ(knob()->y, 82);

  engine.pointerDown(kUp);
  engine.pointerUp(kUp);
  EXPECT_EQ(knob()->y, 80);
}

TEST_F(ScrollBarTest, DraggingTheKnobToTheEndReportsOne) {
  engine.pointerDown({14, 28 + 30});  // grabbed in its middle; no move yet
  EXPECT_TRUE(reports.empty());
  engine.pointerMove({14, 28 + 200});
  EXPECT_DOUBLE_EQ(reports.back(), 0.49);  // (200 - 30) / 350 = 0.4857
  // Below the lower edge of the bar, which ends at 466: a drag goes on outside the control.
  engine.pointerMove({14, 790});
  EXPECT_EQ(reports.back(), 1);
  engine.pointerUp({14, 790});
  engine.advanceBy(400);
  EXPECT_DOUBLE_EQ(knob()->y, 350);
}

TEST_F(ScrollBarTest, FractionsAreHundredthsWithHalvesUp) {
  struct Case {
    double track, position, fraction;
  };
  // The range is the track less the 60 pixel knob, so 350 or 200. 1.75 / 350 is exactly 0.005 and
  // goes up to 0.01, 8.75 / 350 is 0.025 and gives 0.03, and 199 / 200 is 0.995 and already gives
  // 1.
  for (const Case& c : {Case{410, 1.75, 0.01}, Case{410, 1.74, 0}, Case{410, 8.75, 0.03},
                        Case{260, 1, 0.01}, Case{260, 3, 0.02}, Case{260, 199, 1}}) {
    ScrollBarControl control(c.track, 60);
    EXPECT_DOUBLE_EQ(control.fractionOf(c.position), c.fraction) << c.track << " " << c.position;
  }
}

TEST_F(ScrollBarTest, ResetNotifiesEvenAtZeroAndClearUnarms) {
  // Unlike a press that leaves the knob at 0, reset() reports although nothing moved; passing
  // false keeps it silent.
  bar->reset();
  EXPECT_EQ(reports, std::vector<double>{0});
  bar->reset(false);
  EXPECT_EQ(reports.size(), 1u);
  bar->clear();
  engine.pointerDown(kDown);
  engine.advanceBy(500);
  engine.pointerUp(kDown);
  EXPECT_EQ(knob()->y, 0);
}

TEST(ScrollBarAdoptTest, AdoptedArtMovesAndTheArtsParentIsTheSurface) {
  engine::Engine engine;
  auto surface = engine::make<engine::Shape>(engine::Rect{0, 0, 480, 800}, nullptr);
  auto art = engine::make<engine::DisplayObject>();
  art->x = 400;
  auto shape = [](const std::string& name, engine::Rect r, double y) {
    auto s = engine::make<engine::Shape>(r, nullptr);
    s->setName(name);
    s->y = y;
    return s;
  };
  auto track = engine::make<engine::DisplayObject>();
  track->setName("mcTrack");
  track->y = 30;
  track->addChild(shape("mcBG", {0, 0, 30, 450}, 0));
  track->addChild(shape("mcDrag", {0, 0, 30, 50}, 0));
  art->addChild(track);
  art->addChild(shape("mcUpLeft", {0, 0, 30, 30}, 0));
  art->addChild(shape("mcDownRight", {0, 0, 30, 30}, 480));
  surface->addChild(art);
  engine.stage().addChild(surface);

  // Here the control is not on the stage itself; it drives the existing art handed to init(). The
  // range comes from that art: 450 - 50 = 400.
  ScrollBarControl control;
  control.init(art.get());
  std::vector<double> reports;
  control.initialize([&](double f) { reports.push_back(f); });
  EXPECT_DOUBLE_EQ(control.range(), 400);
  auto* knob = art->findPath("mcTrack/mcDrag");
  engine.pointerDown({415, 30 + 25});
  // Grabbed at its middle, 25, and moved to 225, the knob travels 200 of 400.
  engine.pointerMove({415, 30 + 225});
  EXPECT_DOUBLE_EQ(reports.back(), 0.5);
  engine.pointerUp({415, 30 + 225});
  engine.advanceBy(400);
  EXPECT_DOUBLE_EQ(knob->y, 200);
  // The down arrow starts at 480 and is 30 high, so 495 is its middle.
  engine.pointerDown({415, 495});
  engine.pointerUp({415, 495});
  EXPECT_DOUBLE_EQ(knob->y, 202);
}

}  // namespace
