#pragma once

// The JPEG half of the picture decoder, on libjpeg-turbo (its TurboJPEG interface).

#include <cstdint>
#include <optional>
#include <span>

#include "host/promotion/picture_decoder.h"

namespace host::promotion {

std::optional<PictureHeader> readJpegHeader(std::span<const std::uint8_t> bytes);
// Call only after the header passed the size limit.
std::optional<StraightPicture> decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace host::promotion
