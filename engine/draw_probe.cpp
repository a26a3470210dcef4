#include "engine/draw_probe.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Operation codes in a fingerprint.
enum Op : std::uint64_t {
  kSave = 1,
  kRestore,
  kTranslate,
  kScale,
  kRotate,
  kAlpha,
  kClip,
  kBeginPath,
  kMoveTo,
  kLineTo,
  kCurveTo,
  kArc,
  kClosePath,
  kRect,
  kRoundedRect,
  kEllipse,
  kFill,
  kStroke,
  kText,
  kImage,
  kClear,
};

constexpr Rect kEverywhere{-1e9, -1e9, 2e9, 2e9};
// Cairo's default miter limit: a join sticks out at most this many half widths.
constexpr double kMiterLimit = 10;
// Antialiasing touches the pixels around a shape's edge.
constexpr double kEdgePixels = 1;

// Texts whose extents are kept; past this the probe starts again.
constexpr std::size_t kMeasuredTexts = 1024;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(const Color& a, const Color& b) {
  return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a);
}
bool sameBits(const Rect& a, const Rect& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.w, b.w) && sameBits(a.h, b.h);
}

// Also a box of no width or height (a straight line's) grows.
Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// No corner infinite or not a number: a zero factor of the map leaves
// nothing of it.
bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.right()) &&
         std::isfinite(r.bottom());
}

Rect normalized(const Rect& r) {
  Rect n = r;
  if (n.w < 0) {
    n.x += n.w;
    n.w = -n.w;
  }
  if (n.h < 0) {
    n.y += n.h;
    n.h = -n.h;
  }
  return n;
}

}  // namespace

void Affine::translate(double tx, double ty) {
  x0 += xx * tx + xy * ty;
  y0 += yx * tx + yy * ty;
}

void Affine::scale(double sx, double sy) {
  xx *= sx;
  yx *= sx;
  xy *= sy;
  yy *= sy;
}

void Affine::rotate(double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  Affine r = *this;
  r.xx = xx * c + xy * s;
  r.yx = yx * c + yy * s;
  r.xy = -xx * s + xy * c;
  r.yy = -yx * s + yy * c;
  *this = r;
}

Rect Affine::box(const Rect& local) const {
  if (axisAligned() && finite(local)) {
    // Sides map to sides: two opposite corners make the same box.
    Point a = apply({local.x, local.y}), b = apply({local.right(), local.bottom()});
    double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x, b.x) - l, std::max(a.y, b.y) - t};
  }
  Point corners[] = {apply({local.x, local.y}), apply({local.right(), local.y}),
                     apply({local.x, local.bottom()}), apply({local.right(), local.bottom()})};
  double l = corners[0].x, r = l, t = corners[0].y, b = t;
  for (const Point& p : corners) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  return {l, t, r - l, b - t};
}

double Affine::maxStretch() const {
  if (axisAligned()) return std::max(std::abs(xx), std::abs(yy));
  return std::sqrt(xx * xx + xy * xy + yx * yx + yy * yy);
}

void Fingerprint::add(const std::string& s) {
  add(static_cast<std::uint64_t>(s.size()));
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, s.data() + i, 8);
    add(chunk);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, s.data() + i, s.size() - i);
  add(tail);
}

Rect pixelsAround(const Rect& r) {
  if (r.empty()) return {};
  double l = std::floor(r.x), t = std::floor(r.y);
  return {l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t};
}

Rect pixelsInside(const Rect& r) {
  if (r.empty()) return {};
  double l = std::ceil(r.x), t = std::ceil(r.y);
  double w = std::floor(r.right()) - l, h = std::floor(r.bottom()) - t;
  if (w <= 0 || h <= 0) return {};
  return {l, t, w, h};
}

DrawProbe::DrawProbe(TextExtent textExtent) : textExtent_(std::move(textExtent)) {}

void DrawProbe::begin(const Affine& device, double alpha, const Rect& clip, const Rect& surface) {
  print_ = {};
  s_ = {device, alpha, clip, pixelsInside(clip), kEverywhere};
  stack_.clear();
  surface_ = surface;
  pathAny_ = false;
  pathRectilinear_ = true;
  pathShape_ = PathShape::Empty;
  bounds_ = rawBounds_ = opaque_ = {};
}

void DrawProbe::save() {
  print_.add(kSave);
  stack_.push_back(s_);
}

void DrawProbe::restore() {
  if (stack_.empty()) return;  // as the canvas: an unmatched restore does nothing
  print_.add(kRestore);
  s_ = stack_.back();
  stack_.pop_back();
}

void DrawProbe::translate(double x, double y) {
  print_.add(kTranslate);
  print_.add(x);
  print_.add(y);
  s_.m.translate(x, y);
}

void DrawProbe::scale(double sx, double sy) {
  print_.add(kScale);
  print_.add(sx);
  print_.add(sy);
  const double tiny = 1e-9;  // as the canvas keeps the matrix invertible
  s_.m.scale(std::abs(sx) < tiny ? std::copysign(tiny, sx) : sx,
             std::abs(sy) < tiny ? std::copysign(tiny, sy) : sy);
}

void DrawProbe::rotate(double radians) {
  print_.add(kRotate);
  print_.add(radians);
  s_.m.rotate(radians);
}

void DrawProbe::multiplyAlpha(double alpha) {
  print_.add(kAlpha);
  print_.add(alpha);
  s_.alpha *= clamp01(alpha);
}

void DrawProbe::clipRect(const Rect& r) {
  print_.add(kClip);
  print_.add(r);
  Rect device = s_.m.box({r.x, r.y, std::max(r.w, 0.0), std::max(r.h, 0.0)});
  s_.clipOuter = s_.clipOuter.intersected(device);
  s_.ownClip = s_.ownClip.intersected(device);
  s_.clipInner = s_.m.axisAligned() ? s_.clipInner.intersected(pixelsInside(device)) : Rect{};
}

void DrawProbe::addLocalBox(const Rect& local) {
  Rect n = normalized(local);
  addPoint({n.x, n.y});
  if (s_.m.axisAligned() && finite(n)) {
    // Sides map to sides: the other two corners add nothing.
    addPoint({n.right(), n.bottom()});
    return;
  }
  addPoint({n.right(), n.y});
  addPoint({n.x, n.bottom()});
  addPoint({n.right(), n.bottom()});
}

void DrawProbe::beginPath() {
  print_.add(kBeginPath);
  pathAny_ = false;
  pathRectilinear_ = true;
  pathShape_ = PathShape::Empty;
}

void DrawProbe::moveTo(double x, double y) {
  print_.add(kMoveTo);
  print_.add(x);
  print_.add(y);
  addPoint({x, y});
  pathShape_ = PathShape::Other;
  setCurrent(start_ = {x, y});
}

void DrawProbe::lineTo(double x, double y) {
  print_.add(kLineTo);
  print_.add(x);
  print_.add(y);
  // Only a path still made of straight sides needs the current point.
  if (pathRectilinear_ && (!s_.m.axisAligned() || (x != current().x && y != current().y)))
    pathRectilinear_ = false;
  addPoint({x, y});
  pathShape_ = PathShape::Other;
  setCurrent({x, y});
}

void DrawProbe::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  print_.add(kCurveTo);
  for (double v : {x1, y1, x2, y2, x3, y3}) print_.add(v);
  // A Bezier curve lies inside the hull of its control points.
  addPoint({x1, y1});
  addPoint({x2, y2});
  addPoint({x3, y3});
  pathRectilinear_ = false;
  pathShape_ = PathShape::Other;
  setCurrent({x3, y3});
}

void DrawProbe::arc(double cx, double cy, double r, double a0, double a1) {
  print_.add(kArc);
  for (double v : {cx, cy, r, a0, a1}) print_.add(v);
  // A line joins the current point to the arc's start: its join may be sharp.
  addLocalBox({cx - r, cy - r, 2 * r, 2 * r});
  pathRectilinear_ = false;
  pathShape_ = PathShape::Other;
  // Its end is worked out only when a straight side follows a new path.
  arcEnd_ = {cx, cy, r, a1};
  currentOnArc_ = true;
}

void DrawProbe::closePath() {
  print_.add(kClosePath);
  if (pathRectilinear_ && current().x != start_.x && current().y != start_.y)
    pathRectilinear_ = false;
  setCurrent(start_);
}

void DrawProbe::rect(const Rect& r) {
  print_.add(kRect);
  print_.add(r);
  Rect n = normalized(r);
  addLocalBox(n);
  if (!s_.m.axisAligned()) pathRectilinear_ = false;
  pathShape_ = pathShape_ == PathShape::Empty ? PathShape::OneRect : PathShape::Other;
  pathRect_ = n;
  setCurrent(start_ = {r.x, r.y});
}

void DrawProbe::roundedRect(const Rect& r, double radius) {
  double rad = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
  if (rad <= 0) {  // the canvas draws a plain rectangle
    rect(r);
    return;
  }
  print_.add(kRoundedRect);
  print_.add(r);
  print_.add(radius);
  // Its corners are round and its sides straight: no join sticks out.
  addLocalBox(r);
  if (!s_.m.axisAligned()) pathRectilinear_ = false;
  pathShape_ = PathShape::Other;
  setCurrent(start_ = {r.x + rad, r.y});
}

void DrawProbe::ellipse(const Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  print_.add(kEllipse);
  print_.add(r);
  addLocalBox(r);
  pathShape_ = PathShape::Other;
}

void DrawProbe::touch(const Rect& device) {
  Rect own = device.intersected(s_.ownClip);
  if (own.empty()) return;
  rawBounds_ = rawBounds_.united(own);
  bounds_ = bounds_.united(own.intersected(s_.clipOuter));
}

void DrawProbe::addPaint(const Paint& paint) {
  print_.add(static_cast<std::uint64_t>(paint.kind));
  auto addColor = [this](const Color& c) {
    print_.add(c.r);
    print_.add(c.g);
    print_.add(c.b);
    print_.add(c.a);
  };
  addColor(paint.color);
  if (paint.kind == Paint::Kind::Solid) return;
  for (double v : {paint.x0, paint.y0, paint.r0, paint.x1, paint.y1, paint.r1}) print_.add(v);
  print_.add(static_cast<std::uint64_t>(paint.stops.size()));
  for (const GradientStop& stop : paint.stops) {
    print_.add(stop.offset);
    addColor(stop.color);
  }
}

bool DrawProbe::paintIsOpaque(const Paint& paint) const {
  if (s_.alpha < 1) return false;
  if (paint.kind == Paint::Kind::Solid || paint.stops.empty()) return clamp01(paint.color.a) >= 1;
  for (const GradientStop& stop : paint.stops)
    if (clamp01(stop.color.a) < 1) return false;
  // A gradient that has no direction, or circles that are not one inside
  // the other, leaves pixels unpainted.
  if (paint.kind == Paint::Kind::Linear) return paint.x0 != paint.x1 || paint.y0 != paint.y1;
  return paint.x0 == paint.x1 && paint.y0 == paint.y1 && paint.r0 != paint.r1;
}

void DrawProbe::consumePath(bool preserve) {
  if (preserve) return;
  pathAny_ = false;
  pathRectilinear_ = true;
  pathShape_ = PathShape::Empty;
}

void DrawProbe::fill(const Paint& paint, bool preserve) {
  print_.add(kFill);
  print_.add(static_cast<std::uint64_t>(preserve));
  addPaint(paint);
  if (pathAny_) touch(grown(pathBox(), kEdgePixels));
  if (pathShape_ == PathShape::OneRect && s_.m.axisAligned() && paintIsOpaque(paint)) {
    Rect covered = pixelsInside(s_.m.box(pathRect_)).intersected(s_.clipInner);
    // A wall and the floor below it: two boxes that meet along a whole side
    // are one.
    const Rect& o = opaque_;
    bool stacked = o.x == covered.x && o.w == covered.w &&
                   (o.bottom() == covered.y || covered.bottom() == o.y);
    bool sideBySide =
        o.y == covered.y && o.h == covered.h && (o.right() == covered.x || covered.right() == o.x);
    if (!o.empty() && !covered.empty() && (stacked || sideBySide))
      opaque_ = o.united(covered);
    else if (covered.w * covered.h > o.w * o.h)
      opaque_ = covered;
  }
  consumePath(preserve);
}

void DrawProbe::stroke(const Paint& paint, double width, bool preserve) {
  print_.add(kStroke);
  print_.add(static_cast<std::uint64_t>(preserve));
  print_.add(width);
  addPaint(paint);
  if (pathAny_) {
    double half = std::max(width, 0.0) / 2;
    // Right-angled and round joins stay within half the width of the path;
    // a sharp miter reaches out to the miter limit.
    double reach = pathRectilinear_ ? half : half * kMiterLimit;
    touch(grown(pathBox(), reach * s_.m.maxStretch() + kEdgePixels));
  }
  consumePath(preserve);
}

void DrawProbe::drawText(const std::string& utf8, const TextStyle& style, const Rect& box) {
  Fingerprint call;
  call.add(utf8);
  call.add(style.size);
  call.add(static_cast<std::uint64_t>(style.bold) | static_cast<std::uint64_t>(style.wrap) << 1 |
           static_cast<std::uint64_t>(style.verticalCenter) << 2 |
           static_cast<std::uint64_t>(style.align) << 3);
  call.add(style.color.r);
  call.add(style.color.g);
  call.add(style.color.b);
  call.add(style.color.a);
  call.add(style.family);
  call.add(box);
  print_.add(kText);
  print_.add(call.value());
  if (utf8.empty() || s_.alpha <= 0) return;
  Rect local = textExtent_ ? textExtent(call.value(), utf8, style, box) : box;
  // Glyph edges are antialiased, in local and in device pixels.
  touch(grown(s_.m.box(grown(local, 1)), kEdgePixels));
}

Rect DrawProbe::textExtent(std::uint64_t call, const std::string& utf8, const TextStyle& style,
                           const Rect& box) {
  auto found = measured_.find(call);
  if (found != measured_.end()) {
    const MeasuredText& m = found->second;
    const TextStyle& o = m.style;
    if (m.utf8 == utf8 && sameBits(o.size, style.size) && o.bold == style.bold &&
        o.wrap == style.wrap && o.verticalCenter == style.verticalCenter &&
        o.align == style.align && sameBits(o.color, style.color) && o.family == style.family &&
        sameBits(m.box, box))
      return m.extent;
  }
  Rect extent = textExtent_(utf8, style, box);
  // Texts that change every frame would make the memory grow without end.
  if (measured_.size() >= kMeasuredTexts) measured_.clear();
  measured_.insert_or_assign(call, MeasuredText{utf8, style, box, extent});
  return extent;
}

void DrawProbe::drawImage(const PixelImage& image, const Rect& dest) {
  print_.add(kImage);
  print_.add(reinterpret_cast<std::uintptr_t>(&image));
  print_.add(reinterpret_cast<std::uintptr_t>(image.pixels.data()));
  print_.add(static_cast<std::uint64_t>(image.width) << 32 |
             static_cast<std::uint32_t>(image.height));
  // Pictures are shared and never change, but a new one may take the place
  // of a freed one: a sample of the pixels tells them apart.
  std::size_t count = image.pixels.size();
  std::size_t step = std::max<std::size_t>(1, count / 256);
  for (std::size_t i = 0; i < count; i += step)
    print_.add(static_cast<std::uint64_t>(image.pixels[i]));
  print_.add(dest);
  if (image.width <= 0 || image.height <= 0 || dest.w <= 0 || dest.h <= 0 || s_.alpha <= 0) return;
  if (count < static_cast<std::size_t>(image.width) * image.height) return;
  touch(grown(s_.m.box(dest), kEdgePixels));
}

void DrawProbe::clear(const Color& color) {
  print_.add(kClear);
  print_.add(color.r);
  print_.add(color.g);
  print_.add(color.b);
  print_.add(color.a);
  // The whole surface is replaced, whatever the clip and transform.
  rawBounds_ = rawBounds_.united(surface_);
  bounds_ = bounds_.united(surface_);
  opaque_ = surface_;
}

}  // namespace engine
