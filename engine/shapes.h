#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display_object.h"

namespace engine {

// An object drawn by a painter function.
class Shape : public DisplayObject {
 public:
  using Painter = std::function<void(Canvas&)>;
  Shape() = default;
  Shape(Rect art, Painter painter) : painter_(std::move(painter)) { setArtRect(art); }
  void setPainter(Painter p) { painter_ = std::move(p); }
  void drawSelf(Canvas& canvas) const override {
    if (painter_) painter_(canvas);
  }

 private:
  Painter painter_;
};

// A text field: a string drawn in a box. Each write is numbered, so a frame
// change that waited can tell the texts written meanwhile (frame_order.h).
class TextField : public DisplayObject {
 public:
  TextField() = default;
  TextField(Rect box, TextStyle style, std::string text = "")
      : style_(std::move(style)), text_(std::move(text)) {
    setArtRect(box);
  }
  const std::string& text() const { return text_; }
  void setText(std::string t);
  // The number of the last write to this field (0: none since it was made).
  std::uint64_t writtenAt() const { return written_; }
  // The number of text writes made so far, by any field.
  static std::uint64_t writesSoFar();
  TextStyle& style() { return style_; }
  const TextStyle& style() const { return style_; }
  void drawSelf(Canvas& canvas) const override;

 private:
  TextStyle style_;
  std::string text_;
  std::uint64_t written_ = 0;
};

// A picture shown in a box of its own size or scaled.
class Bitmap : public DisplayObject {
 public:
  Bitmap() = default;
  explicit Bitmap(std::shared_ptr<const PixelImage> image);
  void setImage(std::shared_ptr<const PixelImage> image);
  const std::shared_ptr<const PixelImage>& image() const { return image_; }
  void drawSelf(Canvas& canvas) const override;

 private:
  std::shared_ptr<const PixelImage> image_;
};

}  // namespace engine
