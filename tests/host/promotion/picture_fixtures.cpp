#include "tests/host/promotion/picture_fixtures.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace promotion_test {

namespace {

std::vector<std::uint8_t> pixelsOf(int width, int height, const PixelAt& pixel) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return rgba;
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> makePng(int width, int height, const PixelAt& pixel) {
  const std::vector<std::uint8_t> rgba = pixelsOf(width, height, pixel);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot size the PNG");
  }
  std::vector<std::uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write the PNG");
  }
  png.resize(size);
  return png;
}

std::vector<std::uint8_t> makeJpeg(int width, int height, const PixelAt& pixel) {
  const std::vector<std::uint8_t> rgba = pixelsOf(width, height, pixel);
  std::vector<std::uint8_t> jpeg;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_jpg_to_func(append, &jpeg, width, height, 4, rgba.data(), 95)) {
    throw std::runtime_error("cannot write the JPEG");
  }
  return jpeg;
}

std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                           std::uint32_t height) {
  // Signature (8), chunk length (4), then "IHDR", width, height, five more bytes, checksum.
  constexpr std::size_t kType = 12;
  std::vector<std::uint8_t> size;
  appendBigEndian32(size, width);
  appendBigEndian32(size, height);
  std::copy(size.begin(), size.end(), png.begin() + kType + 4);
  const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + kType, 17));
  std::vector<std::uint8_t> checksum;
  appendBigEndian32(checksum, crc);
  std::copy(checksum.begin(), checksum.end(), png.begin() + kType + 17);
  return png;
}

Rgba gradient(int x, int y) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
          static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF), 255};
}

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> asBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace promotion_test
