#include "host/promotion/picture_decoder.h"

#include <png.h>

#include <array>
#include <cstring>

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

std::optional<StraightPicture> decodePng(std::span<const std::uint8_t> bytes,
                                         const PictureHeader& header) {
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
