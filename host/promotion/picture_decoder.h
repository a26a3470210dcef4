#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host::promotion {

// Pictures wider or taller than this are refused before any pixel is decoded, which also
// bounds a decoded picture to 16 Mpixel (64 MiB).
inline constexpr int kMaxPictureSide = 4096;

// A PNG's image data may inflate to this much more than its picture needs; beyond that it
// is refused without being inflated any further.
inline constexpr std::uint64_t kImageDataSlack = 64 * 1024;

// A JPEG of more scans than this is refused before it is decoded: each scan costs a pass
// over the whole picture, and a few bytes make one. libjpeg's own progression has ten.
inline constexpr int kMaxJpegScans = 64;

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

// Decodes a PNG (libpng) or JPEG (libjpeg-turbo). nullopt for other data, a broken picture,
// one whose header declares more than kMaxPictureSide on either side, a PNG whose image
// data inflates to more than its size needs (kImageDataSlack) or a JPEG of more than
// kMaxJpegScans scans. The work is bounded by the size the header declares.
std::optional<StraightPicture> decodePicture(std::span<const std::uint8_t> bytes);

}  // namespace host::promotion
