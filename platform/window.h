#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/geometry.h"
#include "platform/offscreen.h"

namespace engine {
class Engine;
}

namespace platform {

// Maps a point in a window of the given size to the stage, which is stretched
// to the window in both directions.
engine::Point windowToStage(double x, double y, int windowWidth, int windowHeight,
                            double stageWidth, double stageHeight);

// The SDL window showing the stage. Each frame the stage is drawn with Cairo
// at the window's pixel size and copied to the screen; pointer, touch and key
// events reach the engine and the callbacks below.
class Window {
 public:
  static constexpr int kDefaultWidth = 480;
  static constexpr int kDefaultHeight = 800;
  // Real time is handed to the engine in steps of at most this much, so a late
  // frame is not made up for by a burst of ticks.
  static constexpr std::int64_t kMaxStepMs = 250;

  // Throws std::runtime_error when no window can be made.
  explicit Window(engine::Engine& engine, int width = kDefaultWidth, int height = kDefaultHeight);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  std::function<void()> onBackKey;     // Escape, AC Back, the mouse's back button
  std::function<void()> onBackground;  // focus lost or minimised
  std::function<void()> onForeground;  // focus back
  std::function<void()> onQuit;        // the window was closed

  // Handles every pending event; false once the loop should stop.
  bool pumpEvents();
  void handleEvent(const SDL_Event& event);
  // Draws the stage and shows it.
  void present();
  // Advances the engine by real time at about 60 frames a second, calling
  // frame (if any) after each advance; stops on quit, requestQuit() or when
  // frame returns false.
  void runLoop(const std::function<bool()>& frame = {});
  void requestQuit() { running_ = false; }
  bool running() const { return running_; }

  // The last frame drawn (for screenshots).
  const Offscreen* backBuffer() const { return back_.get(); }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  engine::Point toStage(double x, double y) const;
  void setBackground(bool background);

  engine::Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<Offscreen> back_;
  bool running_ = true;
  bool background_ = false;
  bool pointerDown_ = false;
  bool fingerActive_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace platform
