#include "platform/window.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/engine.h"

namespace platform {

namespace {

// The size a window opens at when the screen's area is unknown.
constexpr WindowSize kFallbackSize{480, 800};
// Sleeps are cut into pieces of at most this, so a signal or a clock jump
// is noticed soon enough.
constexpr std::int64_t kMaxWaitMs = 100;
// Pictures are made between frames only when the next is this far away.
constexpr std::int64_t kIdleWorkMs = 8;

}  // namespace

engine::Point windowToStage(double x, double y, int windowWidth, int windowHeight,
                            double stageWidth, double stageHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {0, 0};
  return {x * stageWidth / windowWidth, y * stageHeight / windowHeight};
}

WindowSize fitStage(int areaWidth, int areaHeight, double stageWidth, double stageHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || !(stageWidth > 0) || !(stageHeight > 0)) return {1, 1};
  // Whole multiples of the stage's reduced shape keep the shape exact.
  auto w = static_cast<long>(stageWidth), h = static_cast<long>(stageHeight);
  if (w == stageWidth && h == stageHeight) {
    long unit = std::gcd(w, h);
    long k = std::min(areaWidth / (w / unit), areaHeight / (h / unit));
    if (k > 0) return {static_cast<int>(k * (w / unit)), static_cast<int>(k * (h / unit))};
  }
  double scale = std::min(areaWidth / stageWidth, areaHeight / stageHeight);
  return {std::max(1, static_cast<int>(stageWidth * scale)),
          std::max(1, static_cast<int>(stageHeight * scale))};
}

Window::Window(engine::Engine& engine) : Window(engine, std::nullopt) {}

Window::Window(engine::Engine& engine, int width, int height)
    : Window(engine, WindowSize{std::max(width, 1), std::max(height, 1)}) {}

Window::Window(engine::Engine& engine, std::optional<WindowSize> size) : engine_(engine) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  SDL_Rect usable{};
  bool known = !size && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  const engine::EngineConfig& config = engine_.config();
  WindowSize open = size    ? *size
                    : known ? fitStage(usable.w, usable.h, config.stageWidth, config.stageHeight)
                            : kFallbackSize;
  window_ =
      SDL_CreateWindow("Quarrowin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, open.width,
                       open.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
  arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (known) fitToScreen();
}

Window::~Window() {
  presenter_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (handCursor_) SDL_FreeCursor(handCursor_);
  if (arrowCursor_) SDL_FreeCursor(arrowCursor_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::updateCursor(engine::Point stagePoint) {
  const bool hand = engine_.handCursorAt(stagePoint);
  if (hand == handShown_) return;
  SDL_Cursor* cursor = hand ? handCursor_ : arrowCursor_;
  if (!cursor) return;
  SDL_SetCursor(cursor);
  handShown_ = hand;
}

void Window::fitToScreen() {
  // The window manager frames the window once it is mapped; the frame must
  // fit on the screen too.
  SDL_PumpEvents();
  SDL_Rect usable{};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == 0) return;
  const engine::EngineConfig& config = engine_.config();
  int areaWidth = usable.w - left - right, areaHeight = usable.h - top - bottom;
  WindowSize fit = fitStage(areaWidth, areaHeight, config.stageWidth, config.stageHeight);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w == fit.width && h == fit.height) return;
  SDL_SetWindowSize(window_, fit.width, fit.height);
  SDL_SetWindowPosition(window_, usable.x + left + (areaWidth - fit.width) / 2,
                        usable.y + top + (areaHeight - fit.height) / 2);
}

const Offscreen* Window::backBuffer() const {
  return presenter_ && presents_ > 0 ? &presenter_->picture() : nullptr;
}

engine::Point Window::toStage(double x, double y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const engine::EngineConfig& config = engine_.config();
  return windowToStage(x, y, w, h, config.stageWidth, config.stageHeight);
}

void Window::updateBackground() {
  // Until the window has been shown and drawn, what it reports is its own
  // making (shown, hidden, shown again as the window manager frames it).
  if (!settled_ || batching_) return;
  bool background = hidden_ || minimised_ || unfocused_;
  if (background == background_) return;
  background_ = background;
  const auto& callback = background ? onBackground : onForeground;
  if (callback) callback();
}

bool Window::pumpEvents() {
  SDL_Event event;
  batching_ = true;  // a hide and a show in one batch are no change
  while (running_ && SDL_PollEvent(&event)) handleEvent(event);
  batching_ = false;
  updateBackground();
  return running_;
}

void Window::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      running_ = false;
      if (onQuit) onQuit();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's pixels are gone: everything is drawn and sent again.
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_LEAVE:
          engine_.pointerLeave();
          break;
        case SDL_WINDOWEVENT_SHOWN:
          hidden_ = false;
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          unfocused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          break;
        default:
          break;
      }
      updateBackground();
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
      updateCursor(toStage(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      engine_.pointerMove(toStage(event.motion.x, event.motion.y));
      updateCursor(toStage(event.motion.x, event.motion.y));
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

bool Window::drawable() const {
  Uint32 flags = SDL_GetWindowFlags(window_);
  return !hidden_ && !minimised_ && (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void Window::present() {
  presentedTick_ = engine_.framesTicked();
  if (!drawable()) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (!presenter_)
    presenter_ = std::make_unique<StagePresenter>(w, h);
  else
    presenter_->resize(w, h);
  if (!texture_ || textureSize_.width != w || textureSize_.height != h) {
    if (texture_) SDL_DestroyTexture(texture_);
    // Cairo's ARGB32 is SDL's ARGB8888: both are 32-bit words in native order.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_ == nullptr) return;
    textureSize_ = {w, h};
    presenter_->invalidate();
  }
  const std::vector<engine::Rect>& damage = presenter_->update(engine_);
  if (damage.empty() && !exposed_) return;
  // What lies under a pointer held still can change too (a scene shown, a panel closed).
  if (!damage.empty()) updateCursor(engine_.pointer());
  const Offscreen& picture = presenter_->picture();
  for (const engine::Rect& r : damage) {
    SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                  static_cast<int>(r.h)};
    const unsigned char* pixels = picture.data() +
                                  static_cast<std::ptrdiff_t>(area.y) * picture.stride() +
                                  static_cast<std::ptrdiff_t>(area.x) * 4;
    SDL_UpdateTexture(texture_, &area, pixels, picture.stride());
  }
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  ++presents_;
  exposed_ = false;
  if (!settled_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN)) {
    // Shown and drawn: from now on the window going away is the game going
    // to the background.
    settled_ = true;
    hidden_ = minimised_ = unfocused_ = false;
  }
}

bool Window::step(std::uint64_t until, const std::function<bool()>& frame) {
  std::uint64_t now = SDL_GetTicks64();
  if (!lastTicks_) lastTicks_ = now;
  auto elapsed = static_cast<std::int64_t>(now - *lastTicks_);
  lastTicks_ = now;
  engine_.advanceTo(engine_.now() + std::min(elapsed, kMaxStepMs));
  if (frame && !frame()) running_ = false;
  if (!running_) return false;
  // At most one picture a timeline frame, and one whenever the screen lost it.
  if (engine_.framesTicked() != presentedTick_ || exposed_) present();
  now = SDL_GetTicks64();
  if (until != 0 && now >= until) return running_;
  std::int64_t wait = std::clamp<std::int64_t>(engine_.nextDue() - engine_.now(), 0, kMaxWaitMs);
  if (until != 0) wait = std::min<std::int64_t>(wait, static_cast<std::int64_t>(until - now));
  // Time to spare: a still art's picture is made now rather than in the
  // frame that first needs it; then events are looked at again.
  if (wait >= kIdleWorkMs && presenter_ && drawable() && presenter_->prepare(engine_)) wait = 0;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) {
    batching_ = true;
    handleEvent(event);
    batching_ = false;
    pumpEvents();
  }
  return running_;
}

void Window::runLoop(const std::function<bool()>& frame) {
  while (pumpEvents() && step(0, frame)) {
  }
  running_ = false;
}

bool Window::runFor(std::int64_t ms, const std::function<bool()>& frame) {
  std::uint64_t until =
      SDL_GetTicks64() + static_cast<std::uint64_t>(std::max<std::int64_t>(ms, 0));
  while (running_ && pumpEvents() && step(until, frame) && SDL_GetTicks64() < until) {
  }
  return running_;
}

}  // namespace platform
