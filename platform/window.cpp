#include "platform/window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/engine.h"

namespace platform {

engine::Point windowToStage(double x, double y, int windowWidth, int windowHeight,
                            double stageWidth, double stageHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {0, 0};
  return {x * stageWidth / windowWidth, y * stageHeight / windowHeight};
}

Window::Window(engine::Engine& engine, int width, int height) : engine_(engine) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  window_ = SDL_CreateWindow("Quarrowin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(width, 1), std::max(height, 1),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot make the window: " + error);
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot draw in the window: " + error);
  }
}

Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

engine::Point Window::toStage(double x, double y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const engine::EngineConfig& config = engine_.config();
  return windowToStage(x, y, w, h, config.stageWidth, config.stageHeight);
}

void Window::setBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  const auto& callback = background ? onBackground : onForeground;
  if (callback) callback();
}

bool Window::pumpEvents() {
  SDL_Event event;
  while (running_ && SDL_PollEvent(&event)) handleEvent(event);
  return running_;
}

void Window::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      running_ = false;
      if (onQuit) onQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_LEAVE:
          engine_.pointerLeave();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setBackground(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          setBackground(false);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      engine_.noteInput();
      // A held key repeats; the back key counts once per press.
      if (event.key.repeat == 0 &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) &&
          onBackKey)
        onBackKey();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's copies of them as mouse events are ignored.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button == SDL_BUTTON_X1) {
        engine_.noteInput();
        if (onBackKey) onBackKey();
      } else if (event.button.button == SDL_BUTTON_LEFT) {
        pointerDown_ = true;
        engine_.pointerDown(toStage(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button == SDL_BUTTON_LEFT && pointerDown_) {
        pointerDown_ = false;
        engine_.pointerUp(toStage(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      engine_.pointerMove(toStage(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN: {
      if (fingerActive_) break;  // one pointer, like the phone's first touch
      fingerActive_ = true;
      finger_ = event.tfinger.fingerId;
      const auto& c = engine_.config();
      engine::Point p{event.tfinger.x * c.stageWidth, event.tfinger.y * c.stageHeight};
      engine_.pointerMove(p);
      engine_.pointerDown(p);
      break;
    }
    case SDL_FINGERMOTION:
      if (fingerActive_ && event.tfinger.fingerId == finger_) {
        const auto& c = engine_.config();
        engine_.pointerMove({event.tfinger.x * c.stageWidth, event.tfinger.y * c.stageHeight});
      }
      break;
    case SDL_FINGERUP:
      if (fingerActive_ && event.tfinger.fingerId == finger_) {
        fingerActive_ = false;
        const auto& c = engine_.config();
        engine_.pointerUp({event.tfinger.x * c.stageWidth, event.tfinger.y * c.stageHeight});
      }
      break;
    default:
      break;
  }
}

void Window::present() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (!back_ || back_->width() != w || back_->height() != h) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is SDL's ARGB8888: both are 32-bit words in native order.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_ == nullptr) return;
    back_ = std::make_unique<Offscreen>(w, h);
  }
  back_->render(engine_);
  SDL_UpdateTexture(texture_, nullptr, back_->data(), back_->stride());
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void Window::runLoop(const std::function<bool()>& frame) {
  constexpr std::uint64_t framePeriodMs = 16;
  std::uint64_t last = SDL_GetTicks64();
  while (pumpEvents()) {
    std::uint64_t now = SDL_GetTicks64();
    auto step = static_cast<std::int64_t>(std::min<std::uint64_t>(now - last, kMaxStepMs));
    last = now;
    engine_.advanceTo(engine_.now() + step);
    if (frame && !frame()) break;
    if (!running_) break;
    present();
    std::uint64_t spent = SDL_GetTicks64() - now;
    if (spent < framePeriodMs) SDL_Delay(static_cast<Uint32>(framePeriodMs - spent));
  }
  running_ = false;
}

}  // namespace platform
