#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/geometry.h"
#include "platform/offscreen.h"
#include "platform/stage_presenter.h"

namespace engine {
class Engine;
}

namespace platform {

// Maps a point in a window of the given size to the stage, which is stretched
// to the window in both directions.
engine::Point windowToStage(double x, double y, int windowWidth, int windowHeight,
                            double stageWidth, double stageHeight);

struct WindowSize {
  int width = 0;
  int height = 0;
};
// The largest size of the stage's shape that fits in an area of this size.
WindowSize fitStage(int areaWidth, int areaHeight, double stageWidth, double stageHeight);

// The SDL window showing the stage. The stage is drawn with Cairo at the
// window's pixel size, only where it changed (StagePresenter), and copied to
// the screen; pointer, touch and key events reach the engine and the callbacks
// below. The loop sleeps until an event or the next timer, tween or frame tick
// is due, so a still screen costs next to nothing.
class Window {
 public:
  // Real time is handed to the engine in steps of at most this much, so a late
  // frame is not made up for by a burst of ticks.
  static constexpr std::int64_t kMaxStepMs = 250;

  // Opens at the largest size of the stage's shape that fits the screen's
  // usable area, window frame included. Throws std::runtime_error when no
  // window can be made.
  explicit Window(engine::Engine& engine);
  // Opens at this size.
  Window(engine::Engine& engine, int width, int height);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  std::function<void()> onBackKey;     // Escape, AC Back, the mouse's back button
  std::function<void()> onBackground;  // focus lost, minimised or hidden
  std::function<void()> onForeground;  // focus back, shown again
  std::function<void()> onQuit;        // the window was closed

  // Handles every pending event without waiting; false once the loop should stop.
  bool pumpEvents();
  void handleEvent(const SDL_Event& event);
  // Draws what changed on the stage since the last present and shows it;
  // draws nothing while the window is minimised or hidden.
  void present();
  // Runs the engine on the wall clock, calling frame (if any) after each
  // advance; stops on quit, requestQuit() or when frame returns false.
  void runLoop(const std::function<bool()>& frame = {});
  // The same for ms of wall-clock time at most; false once the loop stops.
  bool runFor(std::int64_t ms, const std::function<bool()>& frame = {});
  void requestQuit() { running_ = false; }
  bool running() const { return running_; }

  // The picture last shown (for screenshots), null before the first.
  const Offscreen* backBuffer() const;
  // Times the screen was updated.
  std::int64_t presents() const { return presents_; }
  // Visibility and focus count once the window has been shown and drawn.
  bool settled() const { return settled_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window(engine::Engine& engine, std::optional<WindowSize> size);
  void fitToScreen();
  engine::Point toStage(double x, double y) const;
  void updateBackground();
  bool drawable() const;
  // The hand over objects that ask for it, the arrow elsewhere.
  void updateCursor(engine::Point stagePoint);
  // One advance, present and wait; returns false once the loop should stop.
  bool step(std::uint64_t until, const std::function<bool()>& frame);

  engine::Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  SDL_Cursor* handCursor_ = nullptr;
  bool handShown_ = false;
  WindowSize textureSize_;
  std::unique_ptr<StagePresenter> presenter_;
  bool running_ = true;
  bool pointerDown_ = false;
  bool fingerActive_ = false;
  SDL_FingerID finger_ = 0;
  // Background state: what the window reports, counted once settled.
  bool settled_ = false;
  bool background_ = false;
  bool hidden_ = false;
  bool minimised_ = false;
  bool unfocused_ = false;
  bool batching_ = false;
  bool exposed_ = true;  // the screen needs the picture again
  std::int64_t presentedTick_ = -1;
  std::int64_t presents_ = 0;
  std::optional<std::uint64_t> lastTicks_;
};

}  // namespace platform
