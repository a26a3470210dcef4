/*
 * Checks what a localized text clip shows, frame by frame, and how it behaves on the stage. Frame
 * n holds the nth translation, and the variant decides what an unknown label does. The other tests
 * cover presses, drawing, and frame changes made inside a frame action, which must be visible to
 * that action before it returns.
 */
#include "engine/localized_text_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/recording_canvas.h"
#include "tests/engine/test_tree.h"

namespace {

using engine::LocalizedTextClip;
using Variant = LocalizedTextClip::Variant;

// The index is the frame number less one, so french at index 3 is frame 4. Languages not set here
// keep an empty string.
engine::Translations texts() {
  engine::Translations t{};
  t[0] = "Play";
  t[1] = "العب";
  t[3] = "Jouer";
  t[17] = "开始";
  return t;
}

TEST(LocalizedTextClip, ShowsTheFrameOfEachLanguage) {
  engine::Engine engine;
  struct Row {
    Variant variant;
    // The clip is made in the first language and asked for the second once it is on the stage.
    std::string first, then;
    std::string shown;
    int frame;
  };
  // No language is called klingon. Guarded stays on arabic, frame 2, while GuardedWithFallback
  // goes to frame 1. German is known but has no text here, so its frame 5 shows an empty string
  // and not the english one.
  const std::vector<Row> rows = {
      {Variant::Plain, "french", "Chinesesimplified", "开始", 18},
      {Variant::Guarded, "arabic", "klingon", "العب", 2},
      {Variant::GuardedWithFallback, "arabic", "klingon", "Play", 1},
      {Variant::Plain, "german", "german", "", 5},
  };
  for (const auto& row : rows) {
    auto clip = engine::make<LocalizedTextClip>(texts(), row.first, engine::Rect{0, 0, 100, 20},
                                                engine::TextStyle{}, row.variant);
    engine.stage().addChild(clip);
    clip->showLanguage(row.then);
    EXPECT_EQ(clip->textShown(), row.shown) << row.first << " then " << row.then;
    EXPECT_EQ(clip->currentFrame(), row.frame) << row.first << " then " << row.then;
    // Long enough for several frame ticks, so a clip that played would have left its frame.
    engine.advanceBy(200);
    EXPECT_EQ(clip->currentFrame(), row.frame) << "a text clip does not play";
    // The rows share one stage, so each clip leaves before the next arrives.
    clip->removeFromParent();
  }
  EXPECT_EQ(engine::languageIndex("dutch"), 19);
  EXPECT_EQ(engine::languageIndex("English"), -1);
}

TEST(LocalizedTextClip, APlainTextLetsPressesThroughAndDrawsItsText) {
  engine::Engine engine;
  auto button = engine_test::box("button", {0, 0, 100, 20});
  engine.stage().addChild(button);
  auto label = engine::make<LocalizedTextClip>(texts(), "french", engine::Rect{0, 0, 100, 20},
                                               engine::TextStyle{});
  // Added after the button and with the same area, so the label lies on top at (5, 5) and the hit
  // must pass through it.
  engine.stage().addChild(label);
  EXPECT_EQ(engine_test::nameOf(engine.hitTest({5, 5})), "button");
  engine_test::RecordingCanvas canvas;
  label->render(canvas);
  EXPECT_EQ(canvas.calls, (std::vector<std::string>{"save", "translate 0 0",
                                                    "text 'Jouer' 0 0 100 20", "restore"}));
}

// A text runs no code when it changes frame, so one made inside a frame action
// shows its language at once, and the action can rely on what it shows.
TEST(LocalizedTextClip, MadeInsideAFrameActionShowsItsLanguageAtOnce) {
  engine::Engine engine;
  auto scene = engine::make<engine::Clip>(1);
  std::string seenInside;
  std::shared_ptr<LocalizedTextClip> label;
  scene->setFrameAction(1, [&] {
    label = engine::make<LocalizedTextClip>(texts(), "french", engine::Rect{}, engine::TextStyle{});
    scene->addChild(label);
    seenInside = label->textShown();
  });
  // Adding the scene runs its frame 1 action at once; the clock is not advanced in this test.
  engine.stage().addChild(scene);
  EXPECT_EQ(seenInside, "Jouer");
  EXPECT_EQ(label->textShown(), "Jouer");
}

// An inventory-like picture clip moved twice inside one action ends on the
// last frame asked, and each move is seen at once by the action.
TEST(ClipFrameChange, PictureClipsChangeAtOnceInsideAnAction) {
  engine::Engine engine;
  auto scene = engine::make<engine::Clip>(1);
  auto slot = engine::make<engine::Clip>(10);
  // Stopped, so that the slot changes frame only when the action asks.
  slot->stop();
  std::vector<int> seen;
  scene->setFrameAction(1, [&] {
    slot->gotoAndStop(4);
    seen.push_back(slot->currentFrame());
    slot->gotoAndStop(7);
    seen.push_back(slot->currentFrame());
  });
  scene->addChild(slot);
  engine.stage().addChild(scene);
  EXPECT_EQ(seen, (std::vector<int>{4, 7}));
}

}  // namespace
