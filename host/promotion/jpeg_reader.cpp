#include "host/promotion/jpeg_reader.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>

namespace host::promotion {

namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Decompressor = std::unique_ptr<void, HandleCloser>;

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF &&
         bytes.size() <= static_cast<std::size_t>(ULONG_MAX);
}

struct JpegInfo {
  int width = 0;
  int height = 0;
};

// Reads the markers up to the frame header only; no scan is decoded.
std::optional<JpegInfo> readInfo(tjhandle handle, std::span<const std::uint8_t> bytes) {
  JpegInfo info;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()),
                          &info.width, &info.height, &subsampling, &colourspace) != 0) {
    return std::nullopt;
  }
  if (info.width <= 0 || info.height <= 0) return std::nullopt;
  return info;
}

// The scans up to the end of the picture, counted from the markers as the decoder reads
// them: segments by their length, entropy-coded data up to the next marker that is not a
// restart, stray bytes between segments skipped.
int countScans(std::span<const std::uint8_t> bytes) {
  int scans = 0;
  std::size_t at = 2;  // after the start of image
  while (at + 1 < bytes.size()) {
    if (bytes[at] != 0xFF) {
      ++at;
      continue;
    }
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0xD9) break;                                           // end of image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (at + 1 >= bytes.size()) break;
    at += static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
    if (marker != 0xDA) continue;
    ++scans;
    // The scan's data: a 0xFF in it is followed by 0x00 or a restart marker.
    while (at + 1 < bytes.size() && !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 &&
                                      (bytes[at + 1] < 0xD0 || bytes[at + 1] > 0xD7)))
      ++at;
  }
  return scans;
}

}  // namespace

std::optional<PictureHeader> readJpegHeader(std::span<const std::uint8_t> bytes) {
  if (!looksLikeJpeg(bytes)) return std::nullopt;
  const Decompressor handle(tjInitDecompress());
  if (!handle) return std::nullopt;
  const std::optional<JpegInfo> info = readInfo(handle.get(), bytes);
  if (!info) return std::nullopt;
  return PictureHeader{PictureFormat::Jpeg, info->width, info->height};
}

std::optional<StraightPicture> decodeJpeg(std::span<const std::uint8_t> bytes) {
  if (!looksLikeJpeg(bytes)) return std::nullopt;
  const Decompressor handle(tjInitDecompress());
  if (!handle) return std::nullopt;
  const std::optional<JpegInfo> info = readInfo(handle.get(), bytes);
  if (!info || info->width > kMaxPictureSide || info->height > kMaxPictureSide) {
    return std::nullopt;
  }
  // Each scan is a pass over the whole picture, and a scan can be a few bytes: a
  // progressive picture of hundreds of them decodes for seconds.
  if (countScans(bytes) > kMaxJpegScans) return std::nullopt;
  StraightPicture picture;
  picture.width = info->width;
  picture.height = info->height;
  picture.rgba.resize(static_cast<std::size_t>(info->width) *
                      static_cast<std::size_t>(info->height) * 4);
  // The decoder's own, far higher, limit of scans stays as a second guard.
  const int result = tjDecompress2(handle.get(), bytes.data(),
                                   static_cast<unsigned long>(bytes.size()), picture.rgba.data(),
                                   info->width, 0, info->height, TJPF_RGBA, TJFLAG_LIMITSCANS);
  // A warning (such as a damaged stretch of data) still fills every pixel.
  if (result != 0 && tjGetErrorCode(handle.get()) != TJERR_WARNING) return std::nullopt;
  return picture;
}

}  // namespace host::promotion
