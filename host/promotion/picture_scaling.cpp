#include "host/promotion/picture_scaling.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace host::promotion {

namespace {

struct ImageRelease {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Image = std::unique_ptr<pixman_image_t, ImageRelease>;

struct ParamsRelease {
  void operator()(pixman_fixed_t* params) const { std::free(params); }
};

Image wrap(std::vector<std::uint32_t>& pixels, int width, int height) {
  Image image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4));
  if (!image) throw std::bad_alloc();
  return image;
}

// The filter is evaluated at 2^bits positions between two source pixels, and a sample
// position is moved to the nearest of them: enough of them (up to 2^16, which covers
// enlargements up to 128 times) that the move is under 1/1024 of a target pixel's
// footprint and moves no value across a hard edge by a level.
int phaseBits(double sourcePerTarget) {
  const double phases = 512.0 / sourcePerTarget;
  return std::clamp(static_cast<int>(std::ceil(std::log2(phases))), 1, 16);
}

}  // namespace

StraightPicture scaleToSize(const StraightPicture& source, int width, int height) {
  if (source.width == width && source.height == height) return source;

  // pixman filters premultiplied pixels, so transparent pixels add no colour.
  std::vector<std::uint32_t> in(static_cast<std::size_t>(source.width) * source.height);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::uint8_t* p = source.rgba.data() + i * 4;
    const std::uint32_t a = p[3];
    const auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    in[i] = a << 24 | premultiplied(p[0]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[2]);
  }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  const Image from = wrap(in, source.width, source.height);
  const Image to = wrap(out, width, height);

  // Box reconstruction convolved with a box of the target pixel's footprint: each target
  // pixel is the area average of the source pixels it covers. Edges are padded, so the
  // border pixels average only what lies inside the picture.
  const double sx = static_cast<double>(source.width) / width;
  const double sy = static_cast<double>(source.height) / height;
  // The transform is 16.16 fixed point: on a strong enlargement a sample at the far edge
  // may sit a fraction of a target pixel off, which shows only at hard edges.
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(from.get(), &transform);
  pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
  int count = 0;
  const std::unique_ptr<pixman_fixed_t, ParamsRelease> params(
      pixman_filter_create_separable_convolution(
          &count, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_BOX,
          PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, phaseBits(sx), phaseBits(sy)));
  if (!params || !pixman_image_set_filter(from.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION,
                                          params.get(), count)) {
    throw std::bad_alloc();
  }
  pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, width,
                           height);

  StraightPicture target;
  target.width = width;
  target.height = height;
  target.rgba.resize(out.size() * 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint32_t a = out[i] >> 24;
    const auto straight = [a](std::uint32_t c) {
      return static_cast<std::uint8_t>(
          a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    std::uint8_t* p = target.rgba.data() + i * 4;
    p[0] = straight(out[i] >> 16 & 0xFF);
    p[1] = straight(out[i] >> 8 & 0xFF);
    p[2] = straight(out[i] & 0xFF);
    p[3] = static_cast<std::uint8_t>(a);
  }
  return target;
}

}  // namespace host::promotion
