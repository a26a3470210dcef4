// Any input: decoding a downloaded picture never crashes, never exceeds the size limit,
// and whatever decodes becomes a cache of exactly the cached size that reads back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/promotion/feed_picture.h"
#include "host/promotion/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace host::promotion;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto decoded = decodePicture(bytes);
  if (!decoded) return 0;
  if (decoded->width <= 0 || decoded->height <= 0 || decoded->width > kMaxPictureSide ||
      decoded->height > kMaxPictureSide ||
      decoded->rgba.size() != static_cast<std::size_t>(decoded->width) * decoded->height * 4) {
    __builtin_trap();
  }
  const auto cache = cachePixelsFromDownload(bytes, kIconSize);
  if (!cache || cache->size() != cachePixelBytes(kIconSize)) __builtin_trap();
  if (!pictureFromCachePixels(*cache, kIconSize)) __builtin_trap();
  return 0;
}
