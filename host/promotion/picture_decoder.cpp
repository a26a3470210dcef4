#include "host/promotion/picture_decoder.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

#include "host/promotion/jpeg_reader.h"

namespace host::promotion {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t readBigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

bool isPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

// A PNG starts with its signature and then the header chunk: length 13, "IHDR", width,
// height.
std::optional<PictureHeader> readPngHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 24) return std::nullopt;
  const std::uint8_t* chunk = bytes.data() + 8;
  if (readBigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  const std::uint32_t width = readBigEndian32(chunk + 8);
  const std::uint32_t height = readBigEndian32(chunk + 12);
  // The format allows up to 2^31 - 1; keep within int before any limit is applied.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
    return std::nullopt;
  }
  return PictureHeader{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

// What the image data inflates to: for each row of each of the seven passes when
// interlaced, or of the whole picture otherwise, a filter byte and the packed samples.
std::optional<std::uint64_t> filteredImageBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 29) return std::nullopt;  // the header chunk's data ends at 29
  const std::uint64_t width = readBigEndian32(bytes.data() + 16);
  const std::uint64_t height = readBigEndian32(bytes.data() + 20);
  const std::uint64_t depth = bytes[24];
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const int colourType = bytes[25];
  if (colourType > 6 || kChannels[colourType] == 0 || depth == 0 || depth > 16) return std::nullopt;
  const std::uint64_t bitsPerPixel = depth * static_cast<std::uint64_t>(kChannels[colourType]);
  const auto rows = [&](std::uint64_t columns, std::uint64_t count) {
    return columns == 0 || count == 0 ? 0 : count * (1 + (columns * bitsPerPixel + 7) / 8);
  };
  if (bytes[28] == 0) return rows(width, height);
  // Adam7: each pass's first column and row, and its steps.
  static constexpr std::uint64_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                  {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                  {0, 1, 1, 2}};
  std::uint64_t total = 0;
  for (const auto& [x, y, dx, dy] : kPasses) {
    const std::uint64_t columns = width > x ? (width - x + dx - 1) / dx : 0;
    const std::uint64_t count = height > y ? (height - y + dy - 1) / dy : 0;
    total += rows(columns, count);
  }
  return total;
}

// Inflates the image data (the first run of IDAT chunks, as the decoder reads it) without
// keeping it, and says whether it stays within limit bytes. The work is bounded by the
// file and the limit, whatever the compressed data holds; a stream that breaks off or ends
// early is left to the decoder to refuse.
bool imageDataFits(std::span<const std::uint8_t> bytes, std::uint64_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::array<std::uint8_t, 32 * 1024> scratch;
  std::uint64_t produced = 0;
  bool fits = true;
  bool inImageData = false;
  bool ended = false;
  std::size_t at = 8;
  while (fits && !ended && at <= bytes.size() && bytes.size() - at >= 12) {
    const std::uint32_t length = readBigEndian32(bytes.data() + at);
    const bool idat = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0 || (inImageData && !idat)) break;
    const std::size_t available = std::min<std::size_t>(length, bytes.size() - at - 8);
    if (idat) {
      inImageData = true;
      z.next_in = const_cast<Bytef*>(bytes.data() + at + 8);
      z.avail_in = static_cast<uInt>(available);
      while (z.avail_in > 0) {
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        produced += scratch.size() - z.avail_out;
        if (produced > limit) {
          fits = false;
          break;
        }
        if (result != Z_OK) {
          ended = true;  // the end of the stream, or data the decoder cannot read either
          break;
        }
      }
    }
    if (available < length) break;
    at += 12 + static_cast<std::size_t>(length);
  }
  inflateEnd(&z);
  return fits;
}

std::optional<StraightPicture> decodePng(std::span<const std::uint8_t> bytes,
                                         const PictureHeader& header) {
  // libpng inflates all the image data there is, however much more than the picture
  // holds: a few megabytes of it inflate to gigabytes. Refused beforehand.
  const std::optional<std::uint64_t> needed = filteredImageBytes(bytes);
  if (!needed || !imageDataFits(bytes, *needed + kImageDataSlack)) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  // libpng reads the same header; refuse a disagreement rather than trust either side.
  if (image.width != static_cast<png_uint_32>(header.width) ||
      image.height != static_cast<png_uint_32>(header.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  StraightPicture picture;
  picture.width = header.width;
  picture.height = header.height;
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) return std::nullopt;
  return picture;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const std::uint8_t> bytes) {
  if (isPng(bytes)) return readPngHeader(bytes);
  return readJpegHeader(bytes);
}

std::optional<StraightPicture> decodePicture(std::span<const std::uint8_t> bytes) {
  const std::optional<PictureHeader> header = readPictureHeader(bytes);
  if (!header || header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
    return std::nullopt;
  }
  if (header->format == PictureFormat::Png) return decodePng(bytes, *header);
  std::optional<StraightPicture> picture = decodeJpeg(bytes);
  // The frame header the decoder used must be the one checked above.
  if (picture && (picture->width != header->width || picture->height != header->height)) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace host::promotion
