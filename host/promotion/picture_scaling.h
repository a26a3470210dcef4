#pragma once

#include "host/promotion/picture_decoder.h"

namespace host::promotion {

// Scales to exactly width x height with pixman, stretching the whole picture over the
// whole size (the aspect ratio follows the size). Each target pixel is the area average
// of the source pixels it covers, weighted by alpha so that transparent pixels add no
// colour; the averaging is done on premultiplied 8-bit pixels. A picture already of that
// size is returned unchanged. width and height must be positive.
StraightPicture scaleToSize(const StraightPicture& source, int width, int height);

}  // namespace host::promotion
