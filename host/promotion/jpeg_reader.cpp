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
  StraightPicture picture;
  picture.width = info->width;
  picture.height = info->height;
  picture.rgba.resize(static_cast<std::size_t>(info->width) *
                      static_cast<std::size_t>(info->height) * 4);
  // A progressive picture with an absurd number of scans is refused rather than decoded
  // for minutes.
  const int result = tjDecompress2(handle.get(), bytes.data(),
                                   static_cast<unsigned long>(bytes.size()), picture.rgba.data(),
                                   info->width, 0, info->height, TJPF_RGBA, TJFLAG_LIMITSCANS);
  // A warning (such as a damaged stretch of data) still fills every pixel.
  if (result != 0 && tjGetErrorCode(handle.get()) != TJERR_WARNING) return std::nullopt;
  return picture;
}

}  // namespace host::promotion
