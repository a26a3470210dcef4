/*
 * Hand-made SDL events and stage changes go into a window joined to a real engine, and the checks
 * read what comes out: logged callbacks, the engine's pointer, pixels of the back buffer and the
 * number of presents. The fixture makes a 240 by 400 window, half the stage's 480 by 800 each way,
 * so a missing scale shows up as a wrong position. Order matters in the focus tests, since such
 * changes count only after the first present(). Two plain tests cover the size and position
 * arithmetic and need no window.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/shapes.h"
#include "platform/window.h"

namespace platform {
namespace {

TEST(WindowMapping, StageIsStretchedIndependentlyInXAndY) {
  auto p = windowToStage(240, 400, 480, 800, 480, 800);
  EXPECT_DOUBLE_EQ(p.x, 240);
  EXPECT_DOUBLE_EQ(p.y, 400);
  // Each axis has its own factor: 960 * 480 / 1920 = 240 across and 300 * 800 / 600 = 400 down.
  p = windowToStage(960, 300, 1920, 600, 480, 800);
  EXPECT_DOUBLE_EQ(p.x, 240);
  EXPECT_DOUBLE_EQ(p.y, 400);
  // A window without any size must give 0, not the result of a division by zero.
  p = windowToStage(10, 10, 0, 0, 480, 800);
  EXPECT_DOUBLE_EQ(p.x, 0);
}

// A window on SDL's dummy video driver: no display needed.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      window = std::make_unique<Window>(engine, 240, 400);
    } catch (const std::runtime_error& e) {
      // GTEST_SKIP returns from SetUp, so the callbacks below are never set on a null window, and
      // the test body does not run either.
      GTEST_SKIP() << e.what();
    }
    window->onBackKey = [this] { log.push_back("back"); };
    window->onBackground = [this] { log.push_back("background"); };
    window->onForeground = [this] { log.push_back("foreground"); };
    window->onQuit = [this] { log.push_back("quit"); };
  }

  static SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
  }
  static SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    // The braces zero every field left unset, so `which` is 0 and the event counts as a real
    // mouse's, not as a touch's copy.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  // Declared before the window that is built on it: members are destroyed in reverse order, so the
  // window goes first.
  engine::Engine engine;
  std::unique_ptr<Window> window;
  std::vector<std::string> log;
};

TEST(WindowFit, LargestStageShapeInTheArea) {
  struct Case {
    int w, h;
    WindowSize fit;
  };
  // The stage's 480:800 is 3:5, and the fit is a whole number of such units. For 1366x768 the
  // height allows 768 / 5 = 153 units, giving 153 * 3 = 459 by 153 * 5 = 765. For 300x2000 the
  // width allows 100 units, giving 300x500. In 2x4 not even one unit fits, so the width is kept
  // and the height is 2 * 5 / 3, rounded down to 3.
  const Case cases[] = {
      {1366, 768, {459, 765}},    // a laptop: height bound, 3:5 kept exactly
      {1366, 741, {444, 740}},    // the same less a window frame
      {1920, 1080, {648, 1080}},  // taller screens give a bigger window
      {300, 2000, {300, 500}},    // width bound
      {480, 800, {480, 800}},
      {2, 4, {2, 3}},  // too small for one unit of the shape: as near as it gets
  };
  for (const Case& c : cases) {
    WindowSize got = fitStage(c.w, c.h, 480, 800);
    EXPECT_EQ(got.width, c.fit.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.fit.height) << c.w << "x" << c.h;
  }
}

TEST_F(WindowTest, BackKeysFocusAndCloseReachTheCallbacks) {
  window->present();  // shown and drawn: focus changes count from now on
  window->handleEvent(key(SDLK_ESCAPE));
  window->handleEvent(key(SDLK_ESCAPE, 1));  // held down: once
  window->handleEvent(key(SDLK_AC_BACK));
  // An ordinary key adds nothing to the log. The three "back" entries come from the first Escape,
  // the Back key and the mouse's X1 button.
  window->handleEvent(key(SDLK_a));
  window->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5));
  // Losing focus and being minimised are one trip to the background, so four events leave just two
  // entries in the log.
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // Going to the background does not end the run; the quit event below does.
  EXPECT_TRUE(window->running());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  window->handleEvent(quit);
  EXPECT_FALSE(window->running());
  EXPECT_EQ(log,
            (std::vector<std::string>{"back", "back", "back", "background", "foreground", "quit"}));
}

TEST_F(WindowTest, MouseLandsOnTheStageScaledToTheWindow) {
  // On the stage the target covers 200 to 300 across and 400 to 500 down. The unscaled window
  // point (110, 210) would miss it, so a click proves that the position was doubled.
  auto target = engine::make<engine::Shape>(engine::Rect{0, 0, 100, 100}, nullptr);
  target->x = 200;
  target->y = 400;
  int clicks = 0;
  target->on(engine::EventType::Click, "test", [&](engine::Event&) { ++clicks; });
  engine.stage().addChild(target);
  // The window is half the stage's size: (110, 210) is the stage's (220, 420).
  window->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 210));
  window->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 210));
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(engine.pointer().x, 220);
  EXPECT_DOUBLE_EQ(engine.pointer().y, 420);
  // A touch's mouse copy is ignored.
  SDL_Event copy = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 110, 210);
  // SDL marks the mouse events it makes from touches with this id. Acting on them as well would
  // count one tap twice.
  copy.button.which = SDL_TOUCH_MOUSEID;
  window->handleEvent(copy);
  copy.type = SDL_MOUSEBUTTONUP;
  window->handleEvent(copy);
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, PresentDrawsTheStageAtTheWindowSize) {
  engine.stage().addChild(engine::make<engine::Shape>(
      engine::Rect{0, 0, 480, 800},
      [](engine::Canvas& c) { c.clear(engine::Color::rgb(0xff0000)); }));
  window->present();
  // ASSERT, because the next line dereferences the buffer and must not run on null.
  ASSERT_NE(window->backBuffer(), nullptr);
  // Pixels carry alpha in the top byte, so opaque 0xff0000 reads back as 0xffff0000.
  EXPECT_EQ(window->backBuffer()->pixel(10, 10), 0xffff0000u);
}

// A window being made reports itself shown, hidden and shown again, and its
// focus coming and going: none of that is the game going to the background.
TEST_F(WindowTest, VisibilityAndFocusCountOnceTheWindowHasBeenShownAndDrawn) {
  // The list ends on a lost focus, so the empty log after present() also shows that a loss from
  // before the first drawing is not reported late.
  for (Uint8 kind :
       {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
        SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST})
    window->handleEvent(windowEvent(kind));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(window->settled());
  window->present();
  EXPECT_TRUE(window->settled());
  EXPECT_TRUE(log.empty());
  // Hidden and shown again in one batch of events: no change.
  SDL_Event hidden = windowEvent(SDL_WINDOWEVENT_HIDDEN),
            shown = windowEvent(SDL_WINDOWEVENT_SHOWN);
  // The pair goes through SDL's queue because pumpEvents() takes both in one pass, and by its end
  // the window is visible again.
  SDL_PushEvent(&hidden);
  SDL_PushEvent(&shown);
  window->pumpEvents();
  EXPECT_TRUE(log.empty());
  // Two things now keep the game in the background, and only the first is reported. Restoring the
  // window removes one; "foreground" has to wait until the focus is back too.
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(log, (std::vector<std::string>{"background"}));  // still without focus
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(log, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(WindowTest, TheScreenIsUpdatedOnlyWhenTheStageChangedAndNotWhileMinimised) {
  auto box = engine::make<engine::Shape>(engine::Rect{0, 0, 100, 100}, [](engine::Canvas& c) {
    c.beginPath();
    c.rect({0, 0, 100, 100});
    c.fill(engine::Color::rgb(0x00ff00));
  });
  engine.stage().addChild(box);
  window->present();
  EXPECT_EQ(window->presents(), 1);
  window->present();
  EXPECT_EQ(window->presents(), 1);  // nothing changed
  // The box now spans 50 to 150 on the stage, which is 25 to 75 at the window's half scale. Pixel
  // 60 is therefore green, and pixel 10, which it has left, must be back to opaque black.
  box->x = 50;
  window->present();
  EXPECT_EQ(window->presents(), 2);
  EXPECT_EQ(window->backBuffer()->pixel(60, 10), 0xff00ff00u);
  EXPECT_EQ(window->backBuffer()->pixel(10, 10), 0xff000000u);
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  // Moved while minimised: present() must skip the drawing but not forget the change, which the
  // first present() after the restore then shows.
  box->x = 0;
  window->present();
  EXPECT_EQ(window->presents(), 2);
  window->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
  window->present();
  EXPECT_EQ(window->presents(), 3);
  EXPECT_EQ(window->backBuffer()->pixel(10, 10), 0xff00ff00u);
}

TEST_F(WindowTest, TheLoopDrawsAStillStageOnceAndKeepsTime) {
  engine.stage().addChild(
      engine::make<engine::Shape>(engine::Rect{0, 0, 100, 100}, [](engine::Canvas& c) {
        c.beginPath();
        c.rect({0, 0, 100, 100});
        c.fill(engine::Color::rgb(0xffffff));
      }));
  std::uint64_t start = SDL_GetTicks64();
  EXPECT_TRUE(window->runFor(300));
  EXPECT_GE(SDL_GetTicks64() - start, 300u);
  // The limits are loose, 250 of 300 ms and five frames, so that a busy machine still passes.
  EXPECT_GE(engine.now(), 250);  // the engine ran on the wall clock
  EXPECT_GE(engine.framesTicked(), 5);
  // Several frames ticked, but only the first had something new to show.
  EXPECT_EQ(window->presents(), 1);
}

TEST_F(WindowTest, RunLoopAdvancesTheEngineAndStopsWhenAsked) {
  int frames = 0;
  // The callback returns true for frames 1 and 2 and false for 3, so the third call is the last.
  window->runLoop([&] { return ++frames < 3; });
  EXPECT_EQ(frames, 3);
  // Ending the loop from the callback clears running(), just as a quit event does.
  EXPECT_FALSE(window->running());
}

}  // namespace
}  // namespace platform
