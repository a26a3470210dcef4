#pragma once

// Pictures made in the test: encoded with libpng and stb_image_write, or crafted by hand.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace promotion_test {

// Straight RGBA, rows from the top.
struct Rgba {
  std::uint8_t r, g, b, a;
};
using PixelAt = std::function<Rgba(int x, int y)>;

std::vector<std::uint8_t> makePng(int width, int height, const PixelAt& pixel);
std::vector<std::uint8_t> makeJpeg(int width, int height, const PixelAt& pixel);

// The PNG with its header chunk rewritten (checksum included) to declare another size;
// the pixel data stays that of the original.
std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                           std::uint32_t height);

// A distinct opaque colour per pixel, so that a wrong order of rows, pixels or channels shows.
Rgba gradient(int x, int y);

std::string asText(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> asBytes(const std::string& text);

}  // namespace promotion_test
