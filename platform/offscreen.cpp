/*
 * Draws an engine's scene into a cairo image in memory, which can then be saved as PNG, read pixel
 * by pixel or compared with another image. The constructor builds surface, context and canvas on
 * top of one another, and render() draws through the canvas and flushes so that the pixel memory
 * is up to date. differingPixels() works on two such images and gives the rectangle around their
 * differences.
 */
#include "platform/offscreen.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"

namespace platform {

// Sizes below 1 are raised to 1, so width_ and height_ may differ from what was asked for.
Offscreen::Offscreen(int width, int height, TextLayoutCache* texts)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  // cairo reports failure through the surface's status, not a null pointer. The destructor does
  // not run after a throw from here, so the surface is released first.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::runtime_error("cannot make an image surface of that size");
  }
  cr_ = cairo_create(surface_);
  canvas_ = texts ? std::make_unique<CairoCanvas>(cr_, *texts) : std::make_unique<CairoCanvas>(cr_);
}

Offscreen::~Offscreen() {
  // Torn down in reverse order of construction: the canvas was made on the context, and the
  // context on the surface.
  canvas_.reset();
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Offscreen::render(const engine::Engine& engine, const engine::Color& background) {
  CairoCanvas& canvas = *canvas_;
  canvas.clear(background);
  const engine::EngineConfig& config = engine.config();
  canvas.save();
  // Fits the stage to the whole image, each axis on its own. A stage without a positive size is
  // drawn unscaled, which also avoids dividing by zero.
  if (config.stageWidth > 0 && config.stageHeight > 0)
    canvas.scale(width_ / config.stageWidth, height_ / config.stageHeight);
  engine.render(canvas);
  canvas.restore();
  cairo_surface_flush(surface_);
}

bool Offscreen::writePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::uint32_t Offscreen::pixel(int x, int y) const {
  // Outside the image the result is 0, the same as for a fully transparent pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Rows are stepped by cairo's stride, which may be larger than four bytes per pixel times the
  // width.
  const unsigned char* row = data() + static_cast<std::size_t>(y) * stride();
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

const unsigned char* Offscreen::data() const { return cairo_image_surface_get_data(surface_); }

int Offscreen::stride() const { return cairo_image_surface_get_stride(surface_); }

engine::Rect differingPixels(const Offscreen& a, const Offscreen& b, int tolerance) {
  if (a.width() != b.width() || a.height() != b.height())
    return {0, 0, static_cast<double>(std::max(a.width(), b.width())),
            static_cast<double>(std::max(a.height(), b.height()))};
  // The starting bounds lie outside the image the wrong way round, so the first differing pixel
  // sets all four, and right stays -1 if there is none.
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      if (p == q) continue;
      // Compares the four 8-bit channels separately. With a tolerance of 2, 0x30 against 0x32
      // passes, while 0x30 against 0x33 marks the pixel; one such channel is enough.
      for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
        if (d > tolerance || d < -tolerance) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          break;
        }
      }
    }
  if (right < 0) return {};
  // right and bottom are inclusive, hence the 1 added: a single difference at (5, 7) gives {5, 7,
  // 1, 1}.
  return {static_cast<double>(left), static_cast<double>(top),
          static_cast<double>(right - left + 1), static_cast<double>(bottom - top + 1)};
}

}  // namespace platform
