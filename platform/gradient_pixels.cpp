#include "platform/gradient_pixels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUARROWIN_AVX2_RUNS 1
#endif

namespace platform {

namespace {

constexpr std::int64_t kOne = 65536;  // t = 1 in pixman's 16.16
// How far the colour may stray from the straight line between two exact ones.
constexpr double kStray = 0.2;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Cairo's stop colour: a 16-bit straight channel.
float channel(double v) {
  auto c16 = static_cast<std::uint16_t>(clamp01(v) * 65535.0 + 0.5);
  return static_cast<float>(c16) * (1.0f / 257.0f);
}

}  // namespace

std::optional<GradientPixels> GradientPixels::make(const engine::Paint& paint, double alpha,
                                                   const cairo_matrix_t& userToDevice) {
  using Kind = engine::Paint::Kind;
  if (paint.kind == Kind::Solid || paint.stops.size() < 2) return std::nullopt;
  GradientPixels g;
  g.radial_ = paint.kind == Kind::Radial;
  if (g.radial_ &&
      (paint.x0 != paint.x1 || paint.y0 != paint.y1 || paint.r0 != 0 || !(paint.r1 > 0)))
    return std::nullopt;
  if (!g.radial_ && paint.x0 == paint.x1 && paint.y0 == paint.y1) return std::nullopt;
  cairo_matrix_t inverse = userToDevice;
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return std::nullopt;

  // Cairo keeps stops in order of their offsets, a later one of the same
  // offset after the earlier.
  std::vector<engine::GradientStop> stops = paint.stops;
  std::stable_sort(stops.begin(), stops.end(),
                   [](const engine::GradientStop& a, const engine::GradientStop& b) {
                     return clamp01(a.offset) < clamp01(b.offset);
                   });
  for (const engine::GradientStop& stop : stops) {
    const engine::Color& c = stop.color;
    g.stops_.push_back({static_cast<std::int64_t>(std::nearbyint(clamp01(stop.offset) * kOne)),
                        channel(clamp01(c.a) * alpha), channel(c.r), channel(c.g), channel(c.b)});
  }

  for (std::size_t i = 0; i + 1 < g.stops_.size(); ++i) {
    const Stop& l = g.stops_[i];
    const Stop& r = g.stops_[i + 1];
    bool changes = l.a != r.a || l.r != r.r || l.g != r.g || l.b != r.b;
    if (changes && r.x == l.x) return std::nullopt;  // a sharp edge
  }
  g.makeSegments();
  const cairo_matrix_t& m = inverse;
  if (g.radial_) {
    double r = paint.r1;
    g.au_ = m.xx / r;
    g.bu_ = m.xy / r;
    g.cu_ = (m.x0 - paint.x0) / r;
    g.av_ = m.yx / r;
    g.bv_ = m.yy / r;
    g.cv_ = (m.y0 - paint.y0) / r;
    g.makeReaches();
  } else {
    double dx = paint.x1 - paint.x0, dy = paint.y1 - paint.y0;
    double l = dx * dx + dy * dy;
    g.ax_ = (m.xx * dx + m.yx * dy) / l;
    g.bx_ = (m.xy * dx + m.yy * dy) / l;
    g.c_ = ((m.x0 - paint.x0) * dx + (m.y0 - paint.y0) * dy) / l;
  }
  return g;
}

std::size_t GradientPixels::segmentOf(double t) const {
  // As pixman: the first stop that t lies before; 16.16 places.
  double at = std::trunc(t * kOne);
  std::size_t n = 0;
  while (n < stops_.size() && !(at < static_cast<double>(stops_[n].x))) ++n;
  return n;
}

// Inlined: returned through memory, the four channels come back slowly.
[[gnu::always_inline]] inline GradientPixels::Channels GradientPixels::channelsAt(std::size_t n,
                                                                                  double t) const {
  const Segment& k = segments_[n];
  auto y = static_cast<float>(t);
  float a = k.as * y + k.ab;
  return {a, a * (k.rs * y + k.rb), a * (k.gs * y + k.gb), a * (k.bs * y + k.bb)};
}

void GradientPixels::makeSegments() {
  // pixman's gradient walker: the straight colour between the two stops
  // around t (the ends stretch out past the first and last), premultiplied.
  for (std::size_t n = 0; n <= stops_.size(); ++n) {
    Segment k;
    if (n == 0 || n == stops_.size()) {
      const Stop& s = n == 0 ? stops_.front() : stops_.back();
      k.ab = (s.a + s.a) / 2.0f;
      k.rb = (s.r + s.r) / 510.0f;
      k.gb = (s.g + s.g) / 510.0f;
      k.bb = (s.b + s.b) / 510.0f;
    } else {
      const Stop& l = stops_[n - 1];
      const Stop& r = stops_[n];
      float lx = static_cast<float>(l.x) * (1.0f / 65536.0f);
      float rx = static_cast<float>(r.x) * (1.0f / 65536.0f);
      float width = rx - lx;
      if (-FLT_MIN < width && width < FLT_MIN) {
        k.ab = (l.a + r.a) / 2.0f;
        k.rb = (l.r + r.r) / 510.0f;
        k.gb = (l.g + r.g) / 510.0f;
        k.bb = (l.b + r.b) / 510.0f;
      } else {
        float w = 1.0f / width;
        k.ab = (l.a * rx - r.a * lx) * w;
        k.rb = (l.r * rx - r.r * lx) * w * (1.0f / 255.0f);
        k.gb = (l.g * rx - r.g * lx) * w * (1.0f / 255.0f);
        k.bb = (l.b * rx - r.b * lx) * w * (1.0f / 255.0f);
        k.as = (r.a - l.a) * w;
        k.rs = (r.r - l.r) * w * (1.0f / 255.0f);
        k.gs = (r.g - l.g) * w * (1.0f / 255.0f);
        k.bs = (r.b - l.b) * w * (1.0f / 255.0f);
        double span = static_cast<double>(r.x - l.x) / kOne;
        double alphaSlope = std::abs(r.a - l.a) / span;
        double colourSlope =
            std::max({std::abs(r.r - l.r), std::abs(r.g - l.g), std::abs(r.b - l.b)}) / span;
        k.slope = alphaSlope + colourSlope;
        k.bend = 2 * alphaSlope / 255 * colourSlope;
      }
    }
    segments_.push_back(k);
  }
}

void GradientPixels::makeReaches() {
  // Every row of a radial gradient steps t by the same (au, av) a pixel.
  const double a = au_ * au_ + av_ * av_;
  const double q = std::sqrt(a);
  reaches_.clear();
  for (const Segment& seg : segments_)
    for (int k = 0; k < kPieceSizes; ++k) {
      double length = 128 >> k, cube = length * length * length / 120;
      // The third derivative is at most 3 bend q^3 / t + 1.3 slope q^3 / t^2:
      double p = cube * 3 * seg.bend * q * q * q, r = cube * 1.3 * seg.slope * q * q * q;
      reaches_.push_back((p + std::sqrt(p * p + 4 * kStray * r)) / (2 * kStray));
    }
}

namespace {

std::uint32_t pack(float a, float r, float g, float b) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(
        static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f));
  };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

#if defined(__SSE2__)
// Pixels from the channels' value v, first difference d and second
// difference dd (16.16 integers, one pixel per vector), as stepping pixel by
// pixel gives them: value m is v + m d + m (m - 1) / 2 dd. Four pixels a step,
// each with its own value and step (value m + 4 less value m is
// 4 d + (4 m + 6) dd), so no step waits on the one before it in the row.
inline void store4(std::uint32_t* out, __m128i p0, __m128i p1, __m128i p2, __m128i p3) {
  __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_srai_epi32(p0, 16), _mm_srai_epi32(p1, 16)),
                                   _mm_packs_epi32(_mm_srai_epi32(p2, 16), _mm_srai_epi32(p3, 16)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

void runSse2(std::uint32_t* out, int n, __m128i v, __m128i d, __m128i dd) {
  auto add = [](__m128i a, __m128i b) { return _mm_add_epi32(a, b); };
  const __m128i dd2 = add(dd, dd), dd4 = add(dd2, dd2);
  __m128i p0 = v, p1 = add(v, d), p2 = add(add(p1, d), dd), p3 = add(add(p2, add(d, dd)), dd);
  __m128i q0 = add(add(add(d, d), add(d, d)), add(dd4, dd2));
  __m128i q1 = add(q0, dd4), q2 = add(q1, dd4), q3 = add(q2, dd4);
  const __m128i dd16 = _mm_slli_epi32(dd, 4);
  int i = 0;
  const bool straight = _mm_movemask_epi8(_mm_cmpeq_epi32(dd, _mm_setzero_si128())) == 0xffff;
  if (straight) {
    for (; i + 4 <= n; i += 4) {
      store4(out + i, p0, p1, p2, p3);
      p0 = add(p0, q0), p1 = add(p1, q0), p2 = add(p2, q0), p3 = add(p3, q0);
    }
  } else {
    for (; i + 4 <= n; i += 4) {
      store4(out + i, p0, p1, p2, p3);
      p0 = add(p0, q0), p1 = add(p1, q1), p2 = add(p2, q2), p3 = add(p3, q3);
      q0 = add(q0, dd16), q1 = add(q1, dd16), q2 = add(q2, dd16), q3 = add(q3, dd16);
    }
  }
  // The last pixels one by one, from value i and the step after it.
  __m128i step = _mm_sub_epi32(p1, p0);
  for (; i < n; ++i) {
    __m128i p = _mm_srai_epi32(p0, 16);
    p = _mm_packus_epi16(_mm_packs_epi32(p, p), p);
    out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(p));
    p0 = add(p0, step);
    step = add(step, dd);
  }
}
#endif

#if defined(QUARROWIN_AVX2_RUNS)
// The same pixels eight a step, where the processor has AVX2: a vector holds
// two pixels, value m + 8 less value m being 8 d + (8 m + 28) dd.
__attribute__((target("avx2"))) void runAvx2(std::uint32_t* out, int n, __m128i v, __m128i d,
                                             __m128i dd) {
  auto add = [](__m128i a, __m128i b) { return _mm_add_epi32(a, b); };
  __m128i p[9];
  __m128i step = d;
  p[0] = v;
  for (int k = 1; k < 9; ++k) p[k] = add(p[k - 1], step), step = add(step, dd);
  __m256i a = _mm256_set_m128i(p[1], p[0]), b = _mm256_set_m128i(p[3], p[2]);
  __m256i c = _mm256_set_m128i(p[5], p[4]), e = _mm256_set_m128i(p[7], p[6]);
  // The first step of each pixel, then how much every step grows.
  __m128i q[8];
  q[0] = _mm_sub_epi32(p[8], p[0]);
  const __m128i dd8 = _mm_slli_epi32(dd, 3);
  for (int k = 1; k < 8; ++k) q[k] = add(q[k - 1], dd8);
  __m256i qa = _mm256_set_m128i(q[1], q[0]), qb = _mm256_set_m128i(q[3], q[2]);
  __m256i qc = _mm256_set_m128i(q[5], q[4]), qe = _mm256_set_m128i(q[7], q[6]);
  const __m256i dd64 = _mm256_broadcastsi128_si256(_mm_slli_epi32(dd, 6));
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const bool straight = _mm_movemask_epi8(_mm_cmpeq_epi32(dd, _mm_setzero_si128())) == 0xffff;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i low = _mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
    __m256i high = _mm256_packs_epi32(_mm256_srai_epi32(c, 16), _mm256_srai_epi32(e, 16));
    __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
    a = _mm256_add_epi32(a, qa), b = _mm256_add_epi32(b, qb);
    c = _mm256_add_epi32(c, qc), e = _mm256_add_epi32(e, qe);
    if (!straight) {
      qa = _mm256_add_epi32(qa, dd64), qb = _mm256_add_epi32(qb, dd64);
      qc = _mm256_add_epi32(qc, dd64), qe = _mm256_add_epi32(qe, dd64);
    }
  }
  if (i < n) {
    __m128i at = _mm256_castsi256_si128(a);
    __m128i step = _mm_sub_epi32(_mm256_extracti128_si256(a, 1), at);
    // Code without AVX runs slowly while the upper halves hold anything.
    _mm256_zeroupper();
    runSse2(out + i, n - i, at, step, dd);
  }
}

bool hasAvx2() {
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return yes;
}
#endif

// Pixels whose channels follow the parabola through `from` (at pixel 0),
// `middle` (at n / 2) and `to` (at n), rounded as pixman rounds (half up).
void curvedRun(std::uint32_t* out, int n, const GradientPixels::Channels& from,
               const GradientPixels::Channels& middle, const GradientPixels::Channels& to) {
  const float w = static_cast<float>(n);
#if defined(__SSE2__)
  // c(k) = c0 + k b + k^2 a, stepped by differences in 16.16.
  const __m128 f = _mm_setr_ps(from.b, from.g, from.r, from.a);
  const __m128 m = _mm_setr_ps(middle.b, middle.g, middle.r, middle.a);
  const __m128 t = _mm_setr_ps(to.b, to.g, to.r, to.a);
  const __m128 four = _mm_set1_ps(4), three = _mm_set1_ps(3), two = _mm_set1_ps(2);
  __m128 b = _mm_div_ps(_mm_sub_ps(_mm_sub_ps(_mm_mul_ps(four, m), _mm_mul_ps(three, f)), t),
                        _mm_set1_ps(w));
  __m128 a = _mm_div_ps(_mm_mul_ps(two, _mm_add_ps(_mm_sub_ps(f, _mm_mul_ps(two, m)), t)),
                        _mm_set1_ps(w * w));
  const __m128 one = _mm_set1_ps(65536.0f);
  __m128i v = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(f, _mm_set1_ps(0.5f)), one));
  __m128i d = _mm_cvtps_epi32(_mm_mul_ps(_mm_add_ps(b, a), one));
  const __m128i dd = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(two, a), one));
#if defined(QUARROWIN_AVX2_RUNS)
  if (n >= 16 && hasAvx2()) {
    runAvx2(out, n, v, d, dd);
    return;
  }
#endif
  runSse2(out, n, v, d, dd);
#else
  int i = 0;
  const float f[4] = {from.b, from.g, from.r, from.a},
              m[4] = {middle.b, middle.g, middle.r, middle.a}, t[4] = {to.b, to.g, to.r, to.a};
  std::int32_t at[4], by[4], bend[4];
  for (int c = 0; c < 4; ++c) {
    float b = (4 * m[c] - 3 * f[c] - t[c]) / w, a = 2 * (f[c] - 2 * m[c] + t[c]) / (w * w);
    at[c] = static_cast<std::int32_t>((f[c] + 0.5f) * 65536.0f);
    by[c] = static_cast<std::int32_t>(std::nearbyint((b + a) * 65536.0f));
    bend[c] = static_cast<std::int32_t>(std::nearbyint(2 * a * 65536.0f));
  }
  for (; i < n; ++i) {
    std::uint32_t p = 0;
    for (int c = 0; c < 4; ++c) {
      std::int32_t v = std::clamp(at[c] >> 16, 0, 255);
      p |= static_cast<std::uint32_t>(v) << (8 * c);
      at[c] += by[c];
      by[c] += bend[c];
    }
    out[i] = p;
  }
#endif
}

// Pixels whose channels go in a straight line from `from` (at pixel 0) to
// `to` (at pixel n): the parabola through the middle.
void straightRun(std::uint32_t* out, int n, const GradientPixels::Channels& from,
                 const GradientPixels::Channels& to) {
  GradientPixels::Channels middle{(from.a + to.a) / 2, (from.r + to.r) / 2, (from.g + to.g) / 2,
                                  (from.b + to.b) / 2};
  curvedRun(out, n, from, middle, to);
}

}  // namespace

std::uint32_t GradientPixels::colourAt(std::int64_t t) const {
  double place = static_cast<double>(t) / kOne;
  Channels c = channelsAt(segmentOf(place), static_cast<float>(t) * (1.0f / 65536.0f));
  return pack(c.a, c.r, c.g, c.b);
}

void GradientPixels::drawLinearRow(std::uint32_t* out, int w, double start, double step) const {
  int i = 0;
  while (i < w) {
    std::size_t n = segmentOf(start + step * i);
    // The run ends where the row passes the next stop.
    int end = w;
    double lo = n == 0 ? -1e300 : static_cast<double>(stops_[n - 1].x) / kOne;
    double hi = n >= stops_.size() ? 1e300 : static_cast<double>(stops_[n].x) / kOne;
    double edge = step > 0 ? hi : lo;
    if (std::abs(edge) < 1e299) {
      double cut = std::ceil((edge - start) / step);
      if (cut < end) end = std::max(i + 1, static_cast<int>(cut));
    }
    // Ends of pieces are placed exactly; pixels between them are on the line.
    while (i < end && segmentOf(start + step * (end - 1)) != n) --end;
    if (n == 0 || n >= stops_.size()) {
      Channels c = channelsAt(n, 0);
      std::fill(out + i, out + end, pack(c.a, c.r, c.g, c.b));
      i = end;
      continue;
    }
    // Premultiplied channels are straight in t when the alpha is, else a
    // parabola: in pieces short enough that the steps' rounding stays small.
    bool straight = segments_[n].bend == 0;
    Channels from = channelsAt(n, start + step * i);
    while (i < end) {
      int length = straight ? end - i : std::min(128, end - i);
      Channels to = channelsAt(n, start + step * (i + length));
      if (straight)
        straightRun(out + i, length, from, to);
      else
        curvedRun(out + i, length, from, channelsAt(n, start + step * (i + length / 2.0)), to);
      from = to;
      i += length;
    }
  }
}

void GradientPixels::draw(std::uint32_t* pixels, int stride, int x, int y, int w, int h) const {
  if (w <= 0 || h <= 0) return;
  if (radial_)
    drawRadial(pixels, stride, x, y, w, h);
  else
    drawLinear(pixels, stride, x, y, w, h);
}

void GradientPixels::drawLinear(std::uint32_t* pixels, int stride, int x, int y, int w,
                                int h) const {
  auto row = [&](int j) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                            static_cast<std::ptrdiff_t>(j) * stride);
  };
  const double inc = ax_ * kOne;  // per pixel along a row, in 16.16
  // pixman colours a row whose place hardly moves with the place of its start.
  bool flatRows = static_cast<std::int64_t>(inc * w) == 0;
  for (int j = 0; j < h; ++j) {
    std::uint32_t* out = row(j);
    if (j > 0 && bx_ == 0) {  // every row the same
      std::memcpy(out, row(0), static_cast<std::size_t>(w) * 4);
      continue;
    }
    double start = (ax_ * (x + 0.5) + bx_ * (y + j + 0.5) + c_) * kOne;
    if (flatRows) {
      std::fill_n(out, w, colourAt(static_cast<std::int64_t>(start)));
      continue;
    }
    drawLinearRow(out, w, start / kOne, ax_);
  }
}

namespace {

// Pixels from `from` to `to` take those at sum - i, four at a time.
void mirror(std::uint32_t* out, int from, int to, int sum) {
  int i = from;
#if defined(__SSE2__)
  for (; i + 4 <= to; i += 4) {
    __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + sum - i - 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi32(four, 0x1b));
  }
#endif
  for (; i < to; ++i) out[i] = out[sum - i];
}

}  // namespace

void GradientPixels::drawRadial(std::uint32_t* pixels, int stride, int x, int y, int w,
                                int h) const {
  // A circle whose centre lies on a pixel's edge or middle, on a device that
  // is not rotated, colours each row the same on both sides of it: pixel i
  // and pixel k - i lie as far from it.
  bool mirrored = bu_ == 0 && av_ == 0 && au_ != 0;
  const double k = mirrored ? -2 * cu_ / au_ - 2 * x - 1 : 0;
  mirrored = mirrored && std::abs(k - std::nearbyint(k)) < 1e-9 && k > 0 && k < 2.0 * w;
  const int sum = mirrored ? static_cast<int>(std::nearbyint(k)) : 0;
  // Pixels before `half` mirror pixels from it on, those before `direct` none.
  const int half = mirrored ? std::min((sum + 1) / 2, w) : 0;
  const int direct = std::clamp(sum - w + 1, 0, half);
  for (int j = 0; j < h; ++j) {
    auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(j) * stride);
    double py = y + j + 0.5;
    auto row = [&](int from, int to) {
      double px = x + from + 0.5;
      drawRadialRow(out + from, to - from, au_ * px + bu_ * py + cu_, av_ * px + bv_ * py + cv_,
                    au_, av_);
    };
    if (!mirrored) {
      row(0, w);
      continue;
    }
    row(half, w);
    if (direct > 0) row(0, direct);
    mirror(out, direct, half, sum);
  }
}

void GradientPixels::drawRadialRow(std::uint32_t* out, int w, double u, double v, double du,
                                   double dv) const {
  // Along the row t(i) = sqrt(a i^2 + b i + c), nearest the centre at i = mid.
  const double a = du * du + dv * dv, b = 2 * (u * du + v * dv), c = u * u + v * v;
  auto at = [&](double i) { return std::sqrt(std::max(0.0, (a * i + b) * i + c)); };
  if (!(a > 0)) {
    Channels one = channelsAt(segmentOf(at(0)), at(0));
    std::fill_n(out, w, pack(one.a, one.r, one.g, one.b));
    return;
  }
  const double mid = -b / (2 * a), nearest = std::max(0.0, c - b * b / (4 * a));
  // The row crosses each stop's circle at most twice: runs between crossings
  // lie between the same two stops.
  double cuts[64];
  int count = 0;
  cuts[count++] = 0;
  for (const Stop& stop : stops_) {
    double s = static_cast<double>(stop.x) / kOne;
    if (s * s <= nearest || count > 60) continue;
    double half = std::sqrt((s * s - nearest) / a);
    for (double cut : {mid - half, mid + half})
      if (cut > 0 && cut < w) cuts[count++] = std::ceil(cut);
  }
  cuts[count++] = w;
  std::sort(cuts, cuts + count);
  for (int k = 0; k + 1 < count; ++k) {
    int i = static_cast<int>(cuts[k]), end = static_cast<int>(cuts[k + 1]);
    if (i >= end) continue;
    std::size_t n = segmentOf(at(0.5 * (i + end - 1)));
    if (n == 0 || n >= stops_.size()) {
      Channels one = channelsAt(n, 0);
      std::fill(out + i, out + end, pack(one.a, one.r, one.g, one.b));
      continue;
    }
    // Pieces are parabolas through their ends and middle; near the centre
    // t curves too fast for long ones. nearer[k] is how near pieces of
    // 128 >> k come: their colour strays there by kStray from the curve.
    const double* reach = &reaches_[n * kPieceSizes];
    double nearer[kPieceSizes];
    for (int k = 0; k < kPieceSizes; ++k) {
      double t = reach[k];
      nearer[k] = t * t > nearest ? std::sqrt((t * t - nearest) / a) : 0;
    }
    Channels from = channelsAt(n, at(i));
    while (i < end) {
      int k = 0;
      auto clear = [&](int k, int l) {  // no piece of this zone lies so near
        return nearer[k] == 0 || i >= mid + nearer[k] || i + l <= mid - nearer[k];
      };
      while (k < kPieceSizes && !clear(k, std::min(128 >> k, end - i))) ++k;
      if (k == kPieceSizes) {  // beside the centre: every pixel on its own
        for (int e = std::min(i + 4, end); i < e; ++i) {
          double t = at(i);
          Channels one = channelsAt(segmentOf(t), t);
          out[i] = pack(one.a, one.r, one.g, one.b);
        }
        if (i < end) from = channelsAt(n, at(i));
        continue;
      }
      // As many pieces of this length as stay in the zone.
      int length = 128 >> k;
      int stop = nearer[k] == 0 || i >= mid + nearer[k]
                     ? end
                     : std::min(end, static_cast<int>(std::floor(mid - nearer[k])));
      do {
        int l = std::min(length, stop - i);
        Channels to = channelsAt(n, at(i + l));
        curvedRun(out + i, l, from, channelsAt(n, at(i + l / 2.0)), to);
        from = to;
        i += l;
      } while (i + length <= stop);
    }
  }
}

}  // namespace platform
