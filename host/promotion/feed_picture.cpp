/*
 * Converts promotion pictures in both directions: downloaded bytes are decoded, scaled and
 * reordered into raw cache pixels, then encoded as text; a stored text is checked, decoded and
 * turned into a display image. The cache keeps straight alpha, and colours are multiplied by alpha
 * only on the way to display. Each step passes a failure on as nullopt.
 */
#include "host/promotion/feed_picture.h"

#include "host/promotion/base64.h"
#include "host/promotion/picture_decoder.h"
#include "host/promotion/picture_scaling.h"

namespace host::promotion {

namespace {

// Rounds to the nearest value: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255
// leaves the channel unchanged.
std::uint32_t premultiply(std::uint32_t channel, std::uint32_t alpha) {
  return (channel * alpha + 127) / 255;
}

}  // namespace

std::optional<std::string> cachePixelsFromDownload(std::span<const std::uint8_t> bytes,
                                                   PictureSize size) {
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  const std::optional<StraightPicture> decoded = decodePicture(bytes);
  if (!decoded) return std::nullopt;
  const StraightPicture scaled = scaleToSize(*decoded, size.width, size.height);

  std::string argb(cachePixelBytes(size), '\0');
  // Moves alpha to the front: RGBA 10, 20, 30, 255 becomes 255, 10, 20, 30.
  for (std::size_t i = 0; i < argb.size(); i += 4) {
    argb[i] = static_cast<char>(scaled.rgba[i + 3]);
    argb[i + 1] = static_cast<char>(scaled.rgba[i]);
    argb[i + 2] = static_cast<char>(scaled.rgba[i + 1]);
    argb[i + 3] = static_cast<char>(scaled.rgba[i + 2]);
  }
  return argb;
}

std::optional<std::string> cacheTextFromDownload(std::span<const std::uint8_t> bytes,
                                                 PictureSize size) {
  const std::optional<std::string> argb = cachePixelsFromDownload(bytes, size);
  if (!argb) return std::nullopt;
  return encodeBase64(*argb);
}

std::optional<engine::PixelImage> pictureFromCachePixels(std::string_view argb, PictureSize size) {
  if (size.width <= 0 || size.height <= 0 || argb.size() != cachePixelBytes(size)) {
    return std::nullopt;
  }
  engine::PixelImage image;
  image.width = size.width;
  image.height = size.height;
  image.pixels.resize(argb.size() / 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    // The step through unsigned char prevents sign extension, which would spill a byte such as
    // 0xFF into the neighbouring channels.
    const auto byte = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(argb[i * 4 + k]));
    };
    const std::uint32_t a = byte(0);
    image.pixels[i] = a << 24 | premultiply(byte(1), a) << 16 | premultiply(byte(2), a) << 8 |
                      premultiply(byte(3), a);
  }
  return image;
}

std::optional<engine::PixelImage> pictureFromCacheText(std::string_view text, PictureSize size) {
  // Refuse a text of the wrong length before decoding it.
  if (text.size() != (cachePixelBytes(size) + 2) / 3 * 4) return std::nullopt;
  const std::optional<std::string> argb = decodeBase64(text);
  if (!argb) return std::nullopt;
  // Padding allows texts of equal length to hold up to two bytes more or fewer, so the exact byte
  // count is checked again here.
  return pictureFromCachePixels(*argb, size);
}

}  // namespace host::promotion
