#include "host/promotion/jpeg_reader.h"

#include <climits>
#include <cstring>
#include <memory>

// The implementation stays private to this file (static functions), decodes JPEG only
// and refuses oversized frames by itself as well.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>

namespace host::promotion {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

std::optional<PictureHeader> readJpegHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
    return std::nullopt;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                             &channels)) {
    return std::nullopt;
  }
  if (width <= 0 || height <= 0) return std::nullopt;
  return PictureHeader{PictureFormat::Jpeg, width, height};
}

std::optional<StraightPicture> decodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!pixels || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return std::nullopt;
  }
  StraightPicture picture;
  picture.width = width;
  picture.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  picture.rgba.assign(pixels.get(), pixels.get() + size);
  return picture;
}

}  // namespace host::promotion
