#include "host/promotion/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace host::promotion {

namespace {

struct Tap {
  int index;
  float weight;
};

// For every target index, the source indices it covers and their shares (summing to 1).
std::vector<std::vector<Tap>> makeTaps(int sourceCount, int targetCount) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(targetCount));
  const double step = static_cast<double>(sourceCount) / targetCount;
  for (int t = 0; t < targetCount; ++t) {
    const double begin = t * step;
    const double end = std::min(static_cast<double>(sourceCount), (t + 1) * step);
    const int first = static_cast<int>(std::floor(begin));
    const int last = std::min(sourceCount - 1, static_cast<int>(std::ceil(end)) - 1);
    for (int s = first; s <= last; ++s) {
      const double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
      if (overlap > 0) taps[t].push_back({s, static_cast<float>(overlap / step)});
    }
  }
  return taps;
}

std::uint8_t toByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

StraightPicture scaleToSize(const StraightPicture& source, int width, int height) {
  if (source.width == width && source.height == height) return source;

  const auto columns = makeTaps(source.width, width);
  const auto rows = makeTaps(source.height, height);
  const std::size_t sourceStride = static_cast<std::size_t>(source.width) * 4;

  StraightPicture target;
  target.width = width;
  target.height = height;
  target.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);

  // One target row at a time: blend the covered source rows (premultiplied), then the
  // covered columns of that blend.
  std::vector<float> blendedRow(sourceStride);
  for (int y = 0; y < height; ++y) {
    std::fill(blendedRow.begin(), blendedRow.end(), 0.0f);
    for (const Tap& row : rows[y]) {
      const std::uint8_t* in =
          source.rgba.data() + static_cast<std::size_t>(row.index) * sourceStride;
      for (std::size_t x = 0; x < sourceStride; x += 4) {
        const float alpha = in[x + 3] * row.weight;
        blendedRow[x] += in[x] * alpha;
        blendedRow[x + 1] += in[x + 1] * alpha;
        blendedRow[x + 2] += in[x + 2] * alpha;
        blendedRow[x + 3] += alpha;
      }
    }
    std::uint8_t* out = target.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (const Tap& column : columns[x]) {
        const float* in = blendedRow.data() + static_cast<std::size_t>(column.index) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += in[c] * column.weight;
      }
      std::uint8_t* pixel = out + static_cast<std::size_t>(x) * 4;
      const float alpha = sum[3];
      for (int c = 0; c < 3; ++c) pixel[c] = alpha > 0 ? toByte(sum[c] / alpha) : 0;
      pixel[3] = toByte(alpha);
    }
  }
  return target;
}

}  // namespace host::promotion
