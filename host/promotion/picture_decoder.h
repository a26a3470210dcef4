#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host::promotion {

// Pictures wider or taller than this are refused before any pixel is decoded, which also
// bounds a decoded picture to 16 Mpixel (64 MiB).
inline constexpr int kMaxPictureSide = 4096;

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
  PictureFormat format = PictureFormat::Png;
  int width = 0;
  int height = 0;
};

// Pixels with straight (not premultiplied) alpha, four bytes a pixel in the order red,
// green, blue, alpha; rows from the top.
struct StraightPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Format and size from the first bytes, without decoding: PNG from its header chunk, JPEG
// from its frame header. nullopt for anything else or a zero size.
std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes);

// Decodes a PNG (libpng) or JPEG (libjpeg-turbo). nullopt for other data, a broken picture, or
// one whose header declares more than kMaxPictureSide on either side.
std::optional<StraightPicture> decodePicture(std::span<const std::uint8_t> bytes);

}  // namespace host::promotion
