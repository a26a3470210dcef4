/*
 * Builds pictures in memory for the promotion tests, both ordinary and deliberately odd ones. The
 * plain makers turn a per-pixel function into RGBA bytes and hand them to an encoder; others pack
 * PNG samples or chunks by hand, or edit a finished file so that it declares or contains something
 * unusual. Where chunks are written or rewritten here, lengths and checksums are kept right, so
 * that a reader is not stopped by those before it meets the odd part.
 */
#include "tests/host/promotion/picture_fixtures.h"

#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace promotion_test {

namespace {

// Calls pixel once per position, row by row from the top, and packs the results without padding,
// which lets makePng and makeProgressiveJpeg pass 0 as the row stride.
std::vector<std::uint8_t> pixelsOf(int width, int height, const PixelAt& pixel) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  return rgba;
}

// Most significant byte first, as PNG stores its numbers: 144 becomes 00 00 00 90 in hexadecimal.
void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> makePng(int width, int height, const PixelAt& pixel) {
  const std::vector<std::uint8_t> rgba = pixelsOf(width, height, pixel);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Without a buffer libpng only works out the size needed and stores it in size; the second call
  // then writes into a vector of that length.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot size the PNG");
  }
  std::vector<std::uint8_t> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write the PNG");
  }
  png.resize(size);
  return png;
}

std::vector<std::uint8_t> makeJpeg(int width, int height, const PixelAt& pixel) {
  const std::vector<std::uint8_t> rgba = pixelsOf(width, height, pixel);
  std::vector<std::uint8_t> jpeg;
  // stb_image_write delivers the file in pieces, so each call appends to the vector passed as
  // context.
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_jpg_to_func(append, &jpeg, width, height, 4, rgba.data(), 95)) {
    throw std::runtime_error("cannot write the JPEG");
  }
  return jpeg;
}

std::vector<std::uint8_t> makeProgressiveJpeg(int width, int height, const PixelAt& pixel) {
  const std::vector<std::uint8_t> rgba = pixelsOf(width, height, pixel);
  tjhandle compressor = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // out starts null, so TurboJPEG allocates the buffer itself, and it has to be released with
  // tjFree once copied. A pitch of 0 means rows of width * 4 bytes.
  const int result = tjCompress2(compressor, rgba.data(), width, 0, height, TJPF_RGBA, &out, &size,
                                 TJSAMP_420, 90, TJFLAG_PROGRESSIVE);
  // Destroyed before the result is checked, so the handle is released on failure too.
  tjDestroy(compressor);
  if (result != 0) throw std::runtime_error("cannot write the progressive JPEG");
  std::vector<std::uint8_t> jpeg(out, out + size);
  tjFree(out);
  return jpeg;
}

namespace {

// Where each scan starts (its SOS marker) and ends (the next marker), in order.
std::vector<std::pair<std::size_t, std::size_t>> scansOf(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::pair<std::size_t, std::size_t>> scans;
  // Skips the two-byte start marker; from there on the segments follow one another.
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9) {
    // The length field counts its own two bytes but not the marker: if it holds 00 11, which is
    // 17, the segment ends at offset at + 19.
    const std::size_t end = at + 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    if (jpeg[at + 1] != 0xDA) {
      at = end;
      continue;
    }
    std::size_t next = end;
    // Compressed data carries no length, so its end is searched for. FF 00 stands for a data byte
    // FF, and FF D0 to FF D7 are restart markers; neither ends a scan.
    while (next + 1 < jpeg.size() && !(jpeg[next] == 0xFF && jpeg[next + 1] != 0 &&
                                       (jpeg[next + 1] < 0xD0 || jpeg[next + 1] > 0xD7)))
      ++next;
    scans.emplace_back(at, next);
    // Going on from the marker found lets tables between two scans be stepped over as ordinary
    // segments.
    at = next;
  }
  return scans;
}

}  // namespace

int scanCount(const std::vector<std::uint8_t>& jpeg) {
  return static_cast<int>(scansOf(jpeg).size());
}

std::vector<std::uint8_t> withRepeatedFirstScan(const std::vector<std::uint8_t>& jpeg, int copies) {
  const auto scans = scansOf(jpeg);
  if (scans.empty()) throw std::runtime_error("no scan");
  const auto first = jpeg.begin() + static_cast<std::ptrdiff_t>(scans.front().first);
  const auto firstEnd = jpeg.begin() + static_cast<std::ptrdiff_t>(scans.front().second);
  const auto end = jpeg.begin() + static_cast<std::ptrdiff_t>(scans.back().second);
  std::vector<std::uint8_t> out(jpeg.begin(), end);
  // The copies go after the last scan and before whatever follows it. A picture of ten scans with
  // 480 copies makes the decoder read 490.
  for (int i = 0; i < copies; ++i) out.insert(out.end(), first, firstEnd);
  out.insert(out.end(), end, jpeg.end());
  return out;
}

// Takes the PNG by value, so the caller's bytes stay as they were. The input must begin with a
// complete header chunk, because the offsets are fixed and not checked.
std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                           std::uint32_t height) {
  // Signature (8), chunk length (4), then "IHDR", width, height, five more bytes, checksum.
  constexpr std::size_t kType = 12;
  std::vector<std::uint8_t> size;
  appendBigEndian32(size, width);
  appendBigEndian32(size, height);
  std::copy(size.begin(), size.end(), png.begin() + kType + 4);
  // The checksum covers the type and 13 data bytes, 17 in all from offset 12, and is itself stored
  // at offset 29. It has to be computed after the new size is in place.
  const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + kType, 17));
  std::vector<std::uint8_t> checksum;
  appendBigEndian32(checksum, crc);
  std::copy(checksum.begin(), checksum.end(), png.begin() + kType + 17);
  return png;
}

namespace {

void appendChunk(std::vector<std::uint8_t>& png, const char* type,
                 const std::vector<std::uint8_t>& data) {
  appendBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  // The length written above counts the data alone, while the checksum also covers the type, so
  // the place where the type begins is noted here.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  appendBigEndian32(png, static_cast<std::uint32_t>(
                             crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<std::uint8_t> makePngOfType(int width, int height, int colourType, int bitDepth,
                                        bool interlaced, const PixelAt& pixel) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a non-zero value; its structures are then
  // freed before the exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write the PNG");
  }
  png_set_write_fn(png, &out, writeToVector, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               bitDepth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Below 8 bits the palette has one colour for each value a sample can take: a depth of 2 gives 4
  // entries, with v at 0, 85, 170 and 255.
  const int entries = bitDepth < 8 ? 1 << bitDepth : 256;
  std::vector<png_color> palette(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    const auto v = static_cast<png_byte>(i * 255 / (entries - 1));
    palette[static_cast<std::size_t>(i)] = {v, static_cast<png_byte>(255 - v), v};
  }
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), entries);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const int maxSample = (1 << bitDepth) - 1;
  std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height),
                                          std::vector<png_byte>(rowBytes));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      const std::uint8_t colour[4] = {p.r, p.g, p.b, p.a};
      for (int c = 0; c < channels; ++c) {
        // Scales 0 to 255 down or up to the range of the depth: at 4 bits, 200 becomes 200 * 15 /
        // 255 = 11. In a palette picture the result is the index.
        const int sample = colour[c] * maxSample / 255;
        // Position of the sample in its row, in bits. At depth 2 with one channel, pixel 5 starts
        // at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. The rows start as zeros, so the
        // samples sharing a byte can be merged with OR.
        const std::size_t bit = static_cast<std::size_t>((x * channels + c) * bitDepth);
        auto& row = rows[static_cast<std::size_t>(y)];
        if (bitDepth == 16) {
          row[bit / 8] = static_cast<png_byte>(sample >> 8);
          row[bit / 8 + 1] = static_cast<png_byte>(sample);
        } else {
          row[bit / 8] |= static_cast<png_byte>(sample << (8 - bitDepth - bit % 8));
        }
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // libpng makes the interlacing passes itself, for which it needs all the rows at once.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> makeInflationBomb(int width, int height, std::uint64_t inflatedBytes) {
  // Zeros deflated and flushed to a byte boundary with the window reset: such pieces can
  // follow each other any number of times in one stream.
  const auto deflatedZeros = [](std::size_t count) {
    const std::vector<std::uint8_t> zeros(count, 0);
    std::vector<std::uint8_t> piece(count + 64);
    z_stream z{};
    // Negative window bits give raw deflate without header or trailer, so that pieces can be
    // joined; the stream gets its own two header bytes and checksum further down.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(count);
    z.next_out = piece.data();
    z.avail_out = static_cast<uInt>(piece.size());
    deflate(&z, Z_FULL_FLUSH);
    piece.resize(piece.size() - z.avail_out);
    deflateEnd(&z);
    return piece;
  };
  constexpr std::size_t kPiece = 1 << 20;
  const std::vector<std::uint8_t> piece = deflatedZeros(kPiece);
  const std::vector<std::uint8_t> zeros(kPiece, 0);
  const uLong pieceAdler = adler32(adler32(0, nullptr, 0), zeros.data(), kPiece);
  std::vector<std::uint8_t> stream = {0x78, 0xDA};
  uLong adler = adler32(0, nullptr, 0);
  for (std::uint64_t left = inflatedBytes; left > 0;) {
    // A full piece is compressed once and reused; only a shorter remainder is compressed anew. 2.5
    // MiB makes two full pieces and one of 524,288 bytes.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
    const std::vector<std::uint8_t> part = count == kPiece ? piece : deflatedZeros(count);
    stream.insert(stream.end(), part.begin(), part.end());
    // The checksum of the whole stream is combined from those of its pieces, without going over
    // gigabytes of zeros again.
    adler =
        count == kPiece
            ? adler32_combine(adler, pieceAdler, kPiece)
            : adler32_combine(
                  adler, adler32(adler32(0, nullptr, 0), zeros.data(), static_cast<uInt>(count)),
                  static_cast<z_off_t>(count));
    left -= count;
  }
  stream.insert(stream.end(), {0x03, 0x00});  // the last block, empty
  appendBigEndian32(stream, static_cast<std::uint32_t>(adler));

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  appendBigEndian32(header, static_cast<std::uint32_t>(width));
  appendBigEndian32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  appendChunk(png, "IHDR", header);
  constexpr std::size_t kIdat = 1 << 16;
  // A decoder joins consecutive IDAT chunks into one stream, so the cuts may fall anywhere, even
  // inside a piece.
  for (std::size_t at = 0; at < stream.size(); at += kIdat) {
    const std::size_t end = std::min(stream.size(), at + kIdat);
    appendChunk(png, "IDAT",
                std::vector<std::uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                          stream.begin() + static_cast<std::ptrdiff_t>(end)));
  }
  appendChunk(png, "IEND", {});
  return png;
}

Rgba gradient(int x, int y) {
  // For example, (100, 50) gives red 100, green 50 and blue 850 & 255 = 82.
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
          static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF), 255};
}

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> asBytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace promotion_test
