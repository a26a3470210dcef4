#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "platform/cairo_canvas.h"

namespace engine {
class Engine;
}

namespace platform {

// An image surface of width x height pixels that the stage is drawn on,
// stretched to fill it in both directions. Used headless, for screenshots, and
// by the window as its back buffer.
class Offscreen {
 public:
  // Texts are laid out through `texts` when given, else through a cache of
  // its own.
  Offscreen(int width, int height, TextLayoutCache* texts = nullptr);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Clears to the background and draws the whole stage.
  void render(const engine::Engine& engine,
              const engine::Color& background = engine::Color::rgb(0x000000));
  // Draws in surface pixels; render() applies the stage scaling itself.
  CairoCanvas& canvas() { return *canvas_; }

  bool writePng(const std::string& path) const;

  // Premultiplied 0xAARRGGBB; (0, 0) is the top-left pixel.
  std::uint32_t pixel(int x, int y) const;
  const unsigned char* data() const;
  int stride() const;
  cairo_surface_t* surface() const { return surface_; }

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<CairoCanvas> canvas_;
};

// The box of the pixels where two pictures differ by more than `tolerance` in
// a channel; empty when none does. Pictures of other sizes differ everywhere.
engine::Rect differingPixels(const Offscreen& a, const Offscreen& b, int tolerance);

}  // namespace platform
