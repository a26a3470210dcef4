#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/canvas.h"

namespace host::promotion {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The two cached pictures of the new-game feed: `encoded1` and `encoded2`.
inline constexpr PictureSize kIconSize{144, 144};
inline constexpr PictureSize kBannerSize{622, 478};

// Raw cache pixels: four bytes a pixel in the order alpha, red, green, blue, straight
// alpha, rows from the top, pixels from the left.
constexpr std::size_t cachePixelBytes(PictureSize size) {
  return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
}

// A downloaded PNG or JPEG as raw cache pixels of exactly this size; a picture of another
// size is stretched over it. nullopt when the bytes are not a picture, are broken or
// declare more than kMaxPictureSide on a side: the previous cache is then kept.
std::optional<std::string> cachePixelsFromDownload(std::span<const std::uint8_t> bytes,
                                                   PictureSize size);

// The same, Base64-encoded: the text saved as `encoded1` / `encoded2`.
std::optional<std::string> cacheTextFromDownload(std::span<const std::uint8_t> bytes,
                                                 PictureSize size);

// A cache text back into a picture for display (premultiplied). nullopt when the text is
// not strict Base64 or does not hold exactly the pixels of this size.
std::optional<engine::PixelImage> pictureFromCacheText(std::string_view text, PictureSize size);

// Raw cache pixels into a picture; nullopt for the wrong number of bytes.
std::optional<engine::PixelImage> pictureFromCachePixels(std::string_view argb, PictureSize size);

}  // namespace host::promotion
