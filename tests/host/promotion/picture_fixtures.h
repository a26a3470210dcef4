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
// Progressive, in libjpeg's own progression of ten scans.
std::vector<std::uint8_t> makeProgressiveJpeg(int width, int height, const PixelAt& pixel);

// The scans of a JPEG, and the JPEG with its first scan repeated this many more times just
// before its end: each copy is a pass over the whole picture for the decoder.
int scanCount(const std::vector<std::uint8_t>& jpeg);
std::vector<std::uint8_t> withRepeatedFirstScan(const std::vector<std::uint8_t>& jpeg, int copies);

// The PNG with its header chunk rewritten (checksum included) to declare another size;
// the pixel data stays that of the original.
std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                           std::uint32_t height);

// A PNG of the given colour type and bit depth (libpng's PNG_COLOR_TYPE_*), plain or
// interlaced, its samples made from the pixel's colour.
std::vector<std::uint8_t> makePngOfType(int width, int height, int colourType, int bitDepth,
                                        bool interlaced, const PixelAt& pixel);

// A PNG that declares width x height (8-bit RGBA) and holds one compressed stream of
// inflatedBytes zero bytes, far more than the picture needs: the first bytes are a valid
// transparent picture, the rest is data the picture has no room for. Deflate shrinks zeros
// about a thousandfold, so a few megabytes of file inflate to gigabytes.
std::vector<std::uint8_t> makeInflationBomb(int width, int height, std::uint64_t inflatedBytes);

// A distinct opaque colour per pixel, so that a wrong order of rows, pixels or channels shows.
Rgba gradient(int x, int y);

std::string asText(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> asBytes(const std::string& text);

}  // namespace promotion_test
