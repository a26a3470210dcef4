#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "engine/geometry.h"

namespace engine {

// A map of the plane as Cairo keeps it: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct Affine {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

  Point apply(Point p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
  // Moves and scales in the local coordinates, as Cairo's translate and scale do.
  void translate(double tx, double ty);
  void scale(double sx, double sy);
  void rotate(double radians);
  bool axisAligned() const { return yx == 0 && xy == 0; }
  // The smallest axis-aligned box holding the image of a local rectangle.
  Rect box(const Rect& local) const;
  // An upper bound of how much the map stretches a length.
  double maxStretch() const;
};

// A running 64-bit fingerprint of values. The probe adds every argument of
// every drawing call, so each step is a multiply and a rotation.
class Fingerprint {
 public:
  // Each step is a bijection of the running value and, for a given running
  // value, of the value added: sequences that differ in one value always
  // differ in the result.
  void add(std::uint64_t v) { h_ = std::rotl((h_ ^ v) * 0x9e3779b97f4a7c15ull, 29); }
  void add(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }
  void add(const std::string& s);
  void add(const Rect& r) {
    add(r.x);
    add(r.y);
    add(r.w);
    add(r.h);
  }
  std::uint64_t value() const {
    std::uint64_t h = h_ * 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 31);
  }

 private:
  std::uint64_t h_ = 0x243f6a8885a308d3ull;
};

// A canvas that draws nothing: it measures what one object's drawSelf would put
// on the surface. It fingerprints every call and its arguments, so a change of
// the art is seen whatever state the art depends on, and works out the device
// pixels the art can touch and a device rectangle it surely covers with opaque
// paint (for skipping what lies wholly under it).
class DrawProbe final : public Canvas {
 public:
  // The local box the glyphs of a text drawn in `box` cover; the same for the
  // same text, style and box (the probe keeps the extents it asked for).
  using TextExtent =
      std::function<Rect(const std::string& utf8, const TextStyle& style, const Rect& box)>;

  explicit DrawProbe(TextExtent textExtent = {});

  // Starts a drawSelf drawn under this device transform and opacity, limited
  // to `clip` (device pixels) on a surface of the given device size.
  void begin(const Affine& device, double alpha, const Rect& clip, const Rect& surface);

  std::uint64_t fingerprint() const { return print_.value(); }
  // Device pixels the art can touch: inside the clip, and without it.
  const Rect& bounds() const { return bounds_; }
  const Rect& unclippedBounds() const { return rawBounds_; }
  // Whole device pixels that end up opaque whatever lay below; may be empty.
  const Rect& opaque() const { return opaque_; }

  void save() override;
  void restore() override;
  void translate(double x, double y) override;
  void scale(double sx, double sy) override;
  void rotate(double radians) override;
  void multiplyAlpha(double alpha) override;
  void clipRect(const Rect& r) override;

  void beginPath() override;
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override;
  void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
  void arc(double cx, double cy, double r, double a0, double a1) override;
  void closePath() override;
  void rect(const Rect& r) override;
  void roundedRect(const Rect& r, double radius) override;
  void ellipse(const Rect& r) override;
  void fill(const Paint& paint, bool preserve = false) override;
  void stroke(const Paint& paint, double width, bool preserve = false) override;

  void drawText(const std::string& utf8, const TextStyle& style, const Rect& box) override;
  void drawImage(const PixelImage& image, const Rect& dest) override;
  void clear(const Color& color) override;

 private:
  struct State {
    Affine m;
    double alpha = 1;
    Rect clipOuter;  // device box the drawing is limited to
    Rect clipInner;  // whole device pixels surely inside every clip
    Rect ownClip;    // the clips set by the art itself (outer)
  };
  enum class PathShape { Empty, OneRect, Other };

  void addPoint(Point local) {
    Point p = s_.m.apply(local);
    if (!pathAny_) {
      pathLeft_ = pathRight_ = p.x;
      pathTop_ = pathBottom_ = p.y;
      pathAny_ = true;
      return;
    }
    pathLeft_ = std::min(pathLeft_, p.x);
    pathRight_ = std::max(pathRight_, p.x);
    pathTop_ = std::min(pathTop_, p.y);
    pathBottom_ = std::max(pathBottom_, p.y);
  }
  Rect pathBox() const {
    return {pathLeft_, pathTop_, pathRight_ - pathLeft_, pathBottom_ - pathTop_};
  }
  void addLocalBox(const Rect& local);
  void touch(const Rect& device);
  void addPaint(const Paint& paint);
  bool paintIsOpaque(const Paint& paint) const;
  void consumePath(bool preserve);
  Rect textExtent(std::uint64_t call, const std::string& utf8, const TextStyle& style,
                  const Rect& box);

  // A text measured before, kept by a fingerprint of the call; the call is
  // kept too, so only the same text, style and box find it.
  struct MeasuredText {
    std::string utf8;
    TextStyle style;
    Rect box;
    Rect extent;
  };

  TextExtent textExtent_;
  std::unordered_map<std::uint64_t, MeasuredText> measured_;
  Fingerprint print_;
  State s_;
  std::vector<State> stack_;
  Rect surface_;
  // Device box of the path's points: left, top, right, bottom.
  double pathLeft_ = 0, pathTop_ = 0, pathRight_ = 0, pathBottom_ = 0;
  bool pathAny_ = false;
  bool pathRectilinear_ = true;
  PathShape pathShape_ = PathShape::Empty;
  Rect pathRect_;  // local, when the path is one rectangle
  // The local current point; at the end of the arc drawn last when
  // currentOnArc_.
  Point current() {
    if (currentOnArc_) {
      current_ = {arcEnd_.cx + arcEnd_.r * std::cos(arcEnd_.angle),
                  arcEnd_.cy + arcEnd_.r * std::sin(arcEnd_.angle)};
      currentOnArc_ = false;
    }
    return current_;
  }
  void setCurrent(Point p) {
    current_ = p;
    currentOnArc_ = false;
  }
  Point current_;
  struct {
    double cx = 0, cy = 0, r = 0, angle = 0;
  } arcEnd_;
  bool currentOnArc_ = false;
  Point start_;  // where the current subpath began
  Rect bounds_;
  Rect rawBounds_;
  Rect opaque_;
};

// Rounds a device box out to whole pixels.
Rect pixelsAround(const Rect& r);
// Rounds a device box in to the whole pixels it wholly covers.
Rect pixelsInside(const Rect& r);

}  // namespace engine
