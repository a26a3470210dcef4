/*
 * Measures a stage into draw lists and checks which pixels have to be painted again after a
 * change. The fixture keeps one list from before the change and one from after it, and
 * damageBetween compares them; both are built with the same probe, which finds out what each
 * object draws. Other tests ask firstShownNode which nodes opaque art hides, or use DamageRegion
 * and DrawProbe on their own, without a stage. A test has to call settle() before the change it
 * wants to see, because change() leaves the earlier list as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/damage.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/shapes.h"

namespace engine {
namespace {

// The rectangle is both the shape's declared bounds and what it paints, and the default paint is
// opaque, which the tests on hidden art rely on. The painter copies its captures because it runs
// after box() has returned.
std::shared_ptr<Shape> box(Rect r, Paint paint = Color::rgb(0x808080)) {
  return make<Shape>(r, [r, paint](Canvas& c) {
    c.beginPath();
    c.rect(r);
    c.fill(paint);
  });
}

// A stage measured twice, before and after a change.
class DamageTest : public ::testing::Test {
 protected:
  DamageTest() : engine({24, 480, 800}) {}

  DrawList measure() {
    DrawList list;
    list.build(engine.stage(), {}, 480, 800, probe);
    return list;
  }
  void settle() { before = measure(); }
  // Compares against the last settled list and does not replace it, so two calls in a row measure
  // the same change twice. The new list stays in after, where a test can read its nodes.
  DamageRegion change() {
    after = measure();
    return damageBetween(before, after);
  }
  // True when one single rectangle of the region holds all of r, shared edges included. An r
  // covered by two rectangles side by side gives false, so this is stricter than asking whether
  // its pixels are damaged.
  static bool covers(const DamageRegion& region, const Rect& r) {
    for (const Rect& each : region.rects())
      if (each.x <= r.x && each.y <= r.y && each.right() >= r.right() &&
          each.bottom() >= r.bottom())
        return true;
    return false;
  }

  Engine engine;
  DrawProbe probe;
  DrawList before, after;
};

TEST_F(DamageTest, AStillStageHasNoDamage) {
  engine.stage().addChild(box({10, 10, 50, 50}));
  auto text = make<TextField>(Rect{100, 100, 200, 40}, TextStyle{}, "Time 0:01");
  engine.stage().addChild(text);
  settle();
  EXPECT_TRUE(change().empty());
  EXPECT_TRUE(change().empty());
}

// Every kind of change to what an object draws is seen, whether a field was
// written or the art reads state of its own; the damage holds the old and the
// new pixels and little else.
TEST_F(DamageTest, EveryChangeOfWhatIsDrawnIsSeen) {
  struct Case {
    const char* what;
    std::function<void(DisplayObject&, Clip&, TextField&, int&)> apply;
    std::vector<Rect> mustCover;
  };
  // mustCover is in stage pixels. Scaling works from the object's origin at x = 0, not from the
  // box's left edge: 10 to 60 becomes 20 to 120, hence {20, 10, 100, 50}. "next frame" changes a
  // colour and no geometry, so comparing bounds alone would miss it.
  const Case cases[] = {
      {"moved",
       [](DisplayObject& a, Clip&, TextField&, int&) { a.x += 30; },
       {{10, 10, 50, 50}, {40, 10, 50, 50}}},
      {"hidden",
       [](DisplayObject& a, Clip&, TextField&, int&) { a.visible = false; },
       {{10, 10, 50, 50}}},
      {"faded",
       [](DisplayObject& a, Clip&, TextField&, int&) { a.alpha = 0.5; },
       {{10, 10, 50, 50}}},
      {"scaled",
       [](DisplayObject& a, Clip&, TextField&, int&) { a.scaleX = 2; },
       {{20, 10, 100, 50}}},
      {"next frame",
       [](DisplayObject&, Clip& c, TextField&, int&) { c.gotoAndStop(2); },
       {{200, 300, 40, 40}}},
      {"new text",
       [](DisplayObject&, Clip&, TextField& t, int&) { t.setText("Time 0:02"); },
       {{100, 100, 200, 40}}},
      {"restyled text",
       [](DisplayObject&, Clip&, TextField& t, int&) { t.style().color = Color::rgb(0xff0000); },
       {{100, 100, 200, 40}}},
      {"art reading its own state",
       [](DisplayObject&, Clip&, TextField&, int& n) { n = 3; },
       {{300, 500, 20, 20}, {360, 500, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.stage().removeChild(engine.stage().childByName("root"));
    auto root = make<DisplayObject>();
    root->setName("root");
    auto a = box({10, 10, 50, 50});
    root->addChild(a);
    auto clip = make<Clip>(2);
    clip->stop();
    clip->setPainter([](Canvas& canvas, const Clip& self) {
      canvas.beginPath();
      canvas.rect({200, 300, 40, 40});
      canvas.fill(self.currentFrame() == 1 ? Color::rgb(0x00ff00) : Color::rgb(0x0000ff));
    });
    root->addChild(clip);
    auto text = make<TextField>(Rect{100, 100, 200, 40}, TextStyle{}, "Time 0:01");
    root->addChild(text);
    int column = 0;
    // No field of this shape changes when column does, so the change shows only if the painter is
    // run again for each measure. Its declared bounds are empty too: the damage must come from
    // what is drawn. A column of 3 moves the square from x = 300 to 300 + 3 * 20 = 360.
    root->addChild(make<Shape>(Rect{}, [&column](Canvas& canvas) {
      canvas.beginPath();
      canvas.rect({300 + column * 20.0, 500, 20, 20});
      canvas.fill(Color::rgb(0xffffff));
    }));
    engine.stage().addChild(root);
    settle();
    c.apply(*a, *clip, *text, column);
    DamageRegion damage = change();
    ASSERT_FALSE(damage.empty());
    for (const Rect& r : c.mustCover) EXPECT_TRUE(covers(damage, r));
    // The stage has 480 * 800 = 384000 pixels, so the limit is less than a sixth of it.
    EXPECT_LT(damage.area(), 60000);  // far from the whole stage
    // The last painter refers to column, which ends with this pass, so the root has to be off the
    // stage before anything is measured again.
    engine.stage().removeChild(root.get());
  }
}

TEST_F(DamageTest, ObjectsAddedRemovedOrReorderedDamageWhereTheyWere) {
  auto low = box({0, 0, 100, 100});
  auto high = box({50, 50, 100, 100}, Color::rgb(0xff0000));
  engine.stage().addChild(low);
  engine.stage().addChild(high);
  settle();

  auto added = box({300, 300, 20, 20});
  engine.stage().addChild(added);
  DamageRegion damage = change();
  EXPECT_TRUE(covers(damage, {300, 300, 20, 20}));
  EXPECT_FALSE(damage.intersects({0, 0, 100, 100}));

  // Makes the stage with the added square the new starting point. Without this, the removal would
  // be compared with a list that never held the square, and no damage would be found.
  settle();
  engine.stage().removeChild(added.get());
  EXPECT_TRUE(covers(change(), {300, 300, 20, 20}));

  // Added below the others, it moves every later node of the list: they are
  // still the same objects drawing the same art.
  settle();
  engine.stage().addChildAt(box({400, 10, 30, 30}), 0);
  damage = change();
  EXPECT_TRUE(covers(damage, {400, 10, 30, 30}));
  EXPECT_FALSE(damage.intersects({0, 0, 150, 150}));

  // The two squares swap: where they overlap, the other one now shows.
  settle();
  // The squares span 0 to 100 and 50 to 150 on both axes, so they overlap from 50 to 100.
  engine.stage().bringToFront(low.get());
  EXPECT_TRUE(covers(change(), {50, 50, 50, 50}));
}

TEST_F(DamageTest, ArtOutsideItsMaskDrawsNothing) {
  auto window = make<DisplayObject>();
  window->setMask(Rect{0, 0, 100, 100});
  auto inside = box({10, 10, 20, 20});
  auto outside = box({200, 200, 20, 20});
  window->addChild(inside);
  window->addChild(outside);
  engine.stage().addChild(window);
  settle();
  // Moves from x = 200 to 250, and the mask ends at 100, so nothing is shown before or after.
  outside->x += 50;  // still outside
  EXPECT_TRUE(change().empty());
  // The square covered y from 10 to 30 and now covers 15 to 35; old and new places together are 25
  // high.
  inside->y += 5;
  DamageRegion damage = change();
  EXPECT_TRUE(covers(damage, {10, 10, 20, 25}));
  EXPECT_FALSE(damage.intersects({100, 100, 300, 300}));
}

TEST_F(DamageTest, MovingArtIsCountedAsChangingFrameAfterFrame) {
  auto mover = box({0, 0, 10, 10});
  auto still = box({100, 100, 10, 10});
  engine.stage().addChild(mover);
  engine.stage().addChild(still);
  settle();
  for (int frame = 1; frame <= 3; ++frame) {
    mover->x += 5;
    // Called for what it leaves in after: the comparison carries each object's count of changed
    // frames in a row over from before.
    change();
    auto runs = [&](const DisplayObject* o) {
      for (const DrawNode& n : after.nodes())
        if (n.object == o) return n.changedRuns;
      // Tells an object missing from the list apart from one that has not changed, which gives 0.
      return -1;
    };
    EXPECT_EQ(runs(mover.get()), frame);
    EXPECT_EQ(runs(still.get()), 0);
    // Copies the compared list with its counts. settle() would store a newly measured one that has
    // not been through a comparison, and the count could not reach 2.
    before = after;
  }
}

TEST_F(DamageTest, WholePixelMovesKeepTheArtKey) {
  auto thing = box({10, 10, 30, 30});
  engine.stage().addChild(thing);
  // The last node is the topmost art, here the one box on the stage.
  auto keyOf = [&] { return measure().nodes().back().art; };
  std::uint64_t at0 = keyOf();
  thing->x = 7;
  thing->y = 3;
  EXPECT_EQ(keyOf(), at0);
  // Half a pixel changes how the edges fall on the pixel grid, so the art is no longer the same
  // picture moved elsewhere.
  thing->x = 7.5;
  EXPECT_NE(keyOf(), at0);
  thing->x = 7;
  thing->alpha = 0.5;
  EXPECT_NE(keyOf(), at0);
  // Cut by the stage's edge, the part shown changes as it moves.
  thing->alpha = 1;
  // The box now spans x from -10 to 20, so 20 columns show; at -21 it is 19. Although the move is
  // one whole pixel, the visible part differs and so must the key.
  thing->x = -20;
  std::uint64_t cut = keyOf();
  thing->x = -21;
  EXPECT_NE(keyOf(), cut);
}

// Opaque art hides what lies under it; anything translucent, soft-edged or
// partial does not.
TEST_F(DamageTest, OnlyOpaqueArtHidesWhatLiesBelow) {
  struct Case {
    const char* what;
    std::function<DisplayObjectPtr()> cover;
    bool hides;
  };
  const Rect stage{0, 0, 480, 800};
  auto gradient = [](std::vector<GradientStop> stops) {
    return Paint::linear(0, 0, 0, 800, std::move(stops));
  };
  // To hide what is below, art has to paint each pixel of the stage fully opaque. One translucent
  // stop, an alpha of 0.99 or cut corners are enough to fail. Coverage may be added up, though:
  // the wall and floor are two fills of one object (390 + 410 = 800 high), and the two halves are
  // separate objects.
  const Case cases[] = {
      {"solid", [&] { return box(stage); }, true},
      {"opaque gradient",
       [&] {
         return box(stage, gradient({{0, Color::rgb(0)}, {1, Color::rgb(0xffffff)}}));
       },
       true},
      {"radial",
       [&] {
         return box(stage, Paint::radial(240, 400, 300, {{0, Color::rgb(0)}, {1, Color::rgb(1)}}));
       },
       true},
      {"translucent colour", [&] { return box(stage, Color::rgb(0, 0.9)); }, false},
      {"translucent stop",
       [&] {
         return box(stage, gradient({{0, Color::rgb(0)}, {1, Color::rgb(0, 0.5)}}));
       },
       false},
      {"gradient without direction",
       [&] {
         return box(stage, Paint::linear(5, 5, 5, 5, {{0, Color::rgb(0)}, {1, Color::rgb(1)}}));
       },
       false},
      {"faded object",
       [&] {
         auto b = box(stage);
         b->alpha = 0.99;
         return b;
       },
       false},
      {"rounded corners",
       [&] {
         return make<Shape>(stage, [stage](Canvas& c) {
           c.beginPath();
           c.roundedRect(stage, 8);
           c.fill(Color::rgb(0));
         });
       },
       false},
      {"half the stage",
       [&] {
         return box({0, 0, 480, 400});
       },
       false},
      {"a wall and its floor",
       [&] {
         return make<Shape>(stage, [](Canvas& c) {
           c.beginPath();
           c.rect({0, 0, 480, 390});
           c.fill(Color::rgb(0x202020));
           c.beginPath();
           c.rect({0, 390, 480, 410});
           c.fill(Color::rgb(0x404040));
         });
       },
       true},
      {"two halves",
       [&] {
         auto both = make<DisplayObject>();
         both->addChild(box({0, 0, 480, 400}));
         both->addChild(box({0, 400, 480, 400}));
         return both;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto under = box(stage, Color::rgb(0x123456));
    engine.stage().addChild(under);
    auto cover = c.cover();
    engine.stage().addChild(cover);
    DrawList list = measure();
    // Marks the whole surface as damaged, so the question becomes where painting the full stage
    // may start.
    DamageRegion all(list.surface());
    all.addAll();
    std::size_t first = firstShownNode(list, all);
    std::size_t underIndex = 0;
    for (std::size_t i = 0; i < list.nodes().size(); ++i)
      if (list.nodes()[i].object == under.get()) underIndex = i;
    // Nodes before first need no painting. An index beyond that of the lower box means that the
    // box was skipped as hidden.
    EXPECT_EQ(first > underIndex, c.hides);
    engine.stage().removeChild(cover.get());
    engine.stage().removeChild(under.get());
  }
}

TEST_F(DamageTest, ChangesUnderUnchangedOpaqueArtDoNotShow) {
  auto under = box({0, 0, 300, 300}, Color::rgb(0x102030));
  auto panel = box({100, 0, 200, 300});  // opaque, above
  engine.stage().addChild(under);
  engine.stage().addChild(panel);
  settle();
  // The lower box goes from 0..300 to 10..310 while the panel covers 100..300. What can show is
  // the strip left of the panel and the 10 new pixels to its right.
  under->x = 10;
  DamageRegion damage = change();
  EXPECT_TRUE(covers(damage, {0, 0, 100, 300}));
  EXPECT_TRUE(covers(damage, {300, 0, 10, 300}));
  // One pixel inside the panel on each side, so damage that merely reaches the panel's edge does
  // not count.
  EXPECT_FALSE(damage.intersects({101, 1, 198, 298}));
  // A panel that changes too hides nothing.
  settle();
  under->x = 0;
  panel->alpha = 0.5;
  EXPECT_TRUE(covers(change(), {100, 0, 200, 300}));
}

TEST(DamageRegion, MergesOverlapsAndBecomesWholeWhenLarge) {
  DamageRegion region({0, 0, 480, 800});
  // From 10.5 to 30.5 is rounded outwards to 10 and 31, so pixels that are only partly covered are
  // painted again as well.
  region.add({10.5, 10.5, 20, 20});
  ASSERT_EQ(region.rects().size(), 1u);
  const Rect& r = region.rects()[0];  // rounded out to whole pixels
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.right(), 31);
  region.add({15, 12, 20, 20});  // mostly overlaps: merged
  EXPECT_EQ(region.rects().size(), 1u);
  region.add({35, 32, 20, 20});  // touches a corner: their box would be mostly empty
  EXPECT_EQ(region.rects().size(), 2u);
  region.add({300, 600, 10, 10});
  EXPECT_EQ(region.rects().size(), 3u);
  region.add({-50, -50, 20, 20});  // off the surface
  EXPECT_EQ(region.rects().size(), 3u);
  // This adds 288000 of the surface's 384000 pixels, three quarters. The region then counts as
  // whole, although its lowest 200 rows were not added in full.
  region.add({0, 0, 480, 600});
  EXPECT_TRUE(region.whole());
}

// The probe keeps the extents of the texts it measured: each text, style and
// box is measured once, and any other one is measured for itself.
TEST(DrawProbe, MeasuresEachTextStyleAndBoxOnce) {
  std::vector<std::string> asked;
  DrawProbe probe([&asked](const std::string& text, const TextStyle& style, const Rect& box) {
    asked.push_back(text);
    // A made-up extent that depends on text length, size and box position. Bold and serif give the
    // same rectangle as plain, so for them the entry in asked is the one sign that they were
    // measured separately.
    return Rect{box.x, box.y, style.size * static_cast<double>(text.size()), style.size};
  });
  TextStyle plain;
  TextStyle bigger = plain;
  bigger.size = 30;
  TextStyle bold = plain;
  bold.bold = true;
  TextStyle serif = plain;
  serif.family = "Noto Serif";
  struct Call {
    std::string text;
    TextStyle style;
    Rect box;
    bool measured;
  };
  // The calls go through one probe in this order, so each flag depends on the rows before it. The
  // last two repeat earlier rows after others came between, which fails if the probe remembers
  // just its latest text.
  const Call calls[] = {
      {"0:01", plain, {10, 10, 100, 20}, true},   {"0:01", plain, {10, 10, 100, 20}, false},
      {"0:02", plain, {10, 10, 100, 20}, true},   {"0:01", bigger, {10, 10, 100, 20}, true},
      {"0:01", bold, {10, 10, 100, 20}, true},    {"0:01", serif, {10, 10, 100, 20}, true},
      {"0:01", plain, {11, 10, 100, 20}, true},   {"0:01", plain, {10, 10, 100, 20}, false},
      {"0:01", bigger, {10, 10, 100, 20}, false},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.text + " at " + std::to_string(call.style.size));
    std::size_t before = asked.size();
    probe.begin({}, 1, {0, 0, 480, 800}, {0, 0, 480, 800});
    probe.drawText(call.text, call.style, call.box);
    EXPECT_EQ(asked.size() - before, call.measured ? 1u : 0u);
    // Remembered or not, the extent is the one measured for this call.
    double width = call.style.size * static_cast<double>(call.text.size());
    EXPECT_LE(probe.bounds().x, call.box.x);
    EXPECT_GE(probe.bounds().right(), call.box.x + width);
    // The lower limit finds an extent that is too small, the upper one an extent left from a wider
    // text. For the size 30 row the width is 4 * 30 = 120, so the right edge must be at least 130
    // and below 134.
    EXPECT_LT(probe.bounds().right(), call.box.x + width + 4);
  }
}

}  // namespace
}  // namespace engine
