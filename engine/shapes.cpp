/*
 * Stamps text writes from one counter shared by all fields, and keeps a bitmap's art rectangle at
 * the size of its image.
 */
#include "engine/shapes.h"

namespace engine {

namespace {

std::uint64_t g_textWrites = 0;

}  // namespace

void TextField::setText(std::string t) {
  text_ = std::move(t);
  // Incremented before it is stored, so the first write is 1 and 0 stays free for unwritten
  // fields.
  written_ = ++g_textWrites;
}

std::uint64_t TextField::writesSoFar() { return g_textWrites; }

void TextField::drawSelf(Canvas& canvas) const { canvas.drawText(text_, style_, artRect()); }

Bitmap::Bitmap(std::shared_ptr<const PixelImage> image) { setImage(std::move(image)); }

void Bitmap::setImage(std::shared_ptr<const PixelImage> image) {
  image_ = std::move(image);
  if (image_)
    setArtRect({0, 0, static_cast<double>(image_->width), static_cast<double>(image_->height)});
  else
    setArtRect({});
}

void Bitmap::drawSelf(Canvas& canvas) const {
  if (image_ && image_->width > 0 && image_->height > 0) canvas.drawImage(*image_, artRect());
}

}  // namespace engine
