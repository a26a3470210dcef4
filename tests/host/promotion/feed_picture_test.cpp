#include "host/promotion/feed_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/promotion/base64.h"
#include "host/promotion/picture_decoder.h"
#include "tests/host/promotion/picture_fixtures.h"

namespace {

using host::promotion::cachePixelBytes;
using host::promotion::cachePixelsFromDownload;
using host::promotion::cacheTextFromDownload;
using host::promotion::decodeBase64;
using host::promotion::decodePicture;
using host::promotion::kBannerSize;
using host::promotion::kIconSize;
using host::promotion::kImageDataSlack;
using host::promotion::kMaxJpegScans;
using host::promotion::kMaxPictureSide;
using host::promotion::PictureFormat;
using host::promotion::pictureFromCachePixels;
using host::promotion::pictureFromCacheText;
using host::promotion::PictureSize;
using host::promotion::readPictureHeader;
using namespace promotion_test;

// The cached pixel at (x, y) as {A, R, G, B}.
std::vector<int> argbAt(const std::string& cache, PictureSize size, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * size.width + x) * 4;
  return {static_cast<unsigned char>(cache[i]), static_cast<unsigned char>(cache[i + 1]),
          static_cast<unsigned char>(cache[i + 2]), static_cast<unsigned char>(cache[i + 3])};
}

std::vector<int> argbOf(Rgba p) { return {p.a, p.r, p.g, p.b}; }

TEST(FeedPicture, CacheSizesOfIconAndBanner) {
  EXPECT_EQ(cachePixelBytes(kIconSize), 82'944u);
  EXPECT_EQ(cachePixelBytes(kBannerSize), 1'189'264u);
}

TEST(FeedPicture, PngOfTheIconSizeIsCachedPixelForPixel) {
  const auto cache = cachePixelsFromDownload(makePng(144, 144, gradient), kIconSize);
  ASSERT_TRUE(cache.has_value());
  ASSERT_EQ(cache->size(), 82'944u);
  for (const auto& [x, y] : {std::pair{0, 0}, {143, 0}, {0, 143}, {143, 143}, {17, 99}}) {
    EXPECT_EQ(argbAt(*cache, kIconSize, x, y), argbOf(gradient(x, y))) << x << "," << y;
  }
}

TEST(FeedPicture, StraightAlphaIsKept) {
  const auto translucent = [](int x, int y) {
    return Rgba{200, static_cast<std::uint8_t>(x), 10, static_cast<std::uint8_t>(y)};
  };
  const auto cache = cachePixelsFromDownload(makePng(144, 144, translucent), kIconSize);
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ(argbAt(*cache, kIconSize, 40, 0), (std::vector<int>{0, 200, 40, 10}));
  EXPECT_EQ(argbAt(*cache, kIconSize, 40, 128), (std::vector<int>{128, 200, 40, 10}));
}

TEST(FeedPicture, JpegOfTheBannerSizeIsCached) {
  const auto smooth = [](int x, int y) {
    return Rgba{static_cast<std::uint8_t>(x * 255 / 621), static_cast<std::uint8_t>(y * 255 / 477),
                128, 255};
  };
  const auto jpeg = makeJpeg(622, 478, smooth);
  const auto header = readPictureHeader(jpeg);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->format, PictureFormat::Jpeg);

  const auto cache = cachePixelsFromDownload(jpeg, kBannerSize);
  ASSERT_TRUE(cache.has_value());
  ASSERT_EQ(cache->size(), 1'189'264u);
  for (const auto& [x, y] : {std::pair{0, 0}, {621, 0}, {0, 477}, {621, 477}, {300, 200}}) {
    const auto got = argbAt(*cache, kBannerSize, x, y);
    const auto want = argbOf(smooth(x, y));
    EXPECT_EQ(got[0], 255);
    for (int c = 1; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 6) << x << "," << y << " c" << c;
  }
}

// Other sizes are stretched over the whole cache size.
TEST(FeedPicture, OtherSizesAreScaledToFill) {
  // Twice the size, in 2 x 2 blocks: each block becomes one pixel.
  const auto blocks = [](int x, int y) { return gradient(x / 2, y / 2); };
  const auto half = cachePixelsFromDownload(makePng(288, 288, blocks), kIconSize);
  ASSERT_TRUE(half.has_value());
  for (const auto& [x, y] : {std::pair{0, 0}, {143, 143}, {50, 7}}) {
    EXPECT_EQ(argbAt(*half, kIconSize, x, y), argbOf(gradient(x, y)));
  }

  // Half the size: each pixel becomes a 2 x 2 block.
  const auto twice = cachePixelsFromDownload(makePng(72, 72, gradient), kIconSize);
  ASSERT_TRUE(twice.has_value());
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 1}, {142, 143}, {101, 36}}) {
    EXPECT_EQ(argbAt(*twice, kIconSize, x, y), argbOf(gradient(x / 2, y / 2)));
  }

  // Another aspect ratio: the whole banner is covered, left half red, right half blue.
  const auto split = [](int x, int) {
    return x < 50 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
  };
  const auto banner = cachePixelsFromDownload(makePng(100, 1000, split), kBannerSize);
  ASSERT_TRUE(banner.has_value());
  ASSERT_EQ(banner->size(), 1'189'264u);
  EXPECT_EQ(argbAt(*banner, kBannerSize, 0, 0), (std::vector<int>{255, 255, 0, 0}));
  EXPECT_EQ(argbAt(*banner, kBannerSize, 300, 477), (std::vector<int>{255, 255, 0, 0}));
  EXPECT_EQ(argbAt(*banner, kBannerSize, 321, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(argbAt(*banner, kBannerSize, 621, 477), (std::vector<int>{255, 0, 0, 255}));
}

TEST(FeedPicture, TransparentPixelsLendNoColourWhenScaled) {
  // Columns alternate between invisible red and opaque blue; halving the width must give
  // half-transparent blue, not purple.
  const auto stripes = [](int x, int) { return x % 2 ? Rgba{0, 0, 255, 255} : Rgba{255, 0, 0, 0}; };
  const auto cache = cachePixelsFromDownload(makePng(288, 144, stripes), kIconSize);
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ(argbAt(*cache, kIconSize, 70, 70), (std::vector<int>{128, 0, 0, 255}));
}

// Scaling averages premultiplied 8-bit pixels. The cache keeps straight alpha, so the colour
// of a nearly transparent pixel may move far from the exact average; what is shown (the
// premultiplied pixel) stays within a level of it, shrunk or enlarged.
TEST(FeedPicture, ScaledPixelsAreTheAreaAverageAsShown) {
  const auto noise = [](int x, int y) {
    const auto v = [&](int k) {
      return static_cast<std::uint8_t>((x * 73 + y * 151 + k) * 2654435761u >> 24);
    };
    return Rgba{v(1), v(2), v(3), v(4)};
  };
  const auto premultiplied = [](const Rgba& p, int c) {
    const int channel[] = {p.r, p.g, p.b};
    return c == 3 ? p.a : (channel[c] * p.a + 127) / 255;
  };
  for (const auto& [width, height] : {std::pair{250, 180}, {100, 100}}) {
    const auto cache = cachePixelsFromDownload(makePng(width, height, noise), kIconSize);
    ASSERT_TRUE(cache.has_value());
    const double sx = static_cast<double>(width) / kIconSize.width;
    const double sy = static_cast<double>(height) / kIconSize.height;
    double worst = 0;
    for (int ty = 0; ty < kIconSize.height; ++ty) {
      for (int tx = 0; tx < kIconSize.width; ++tx) {
        double sum[4] = {0, 0, 0, 0};
        for (int y = static_cast<int>(ty * sy); y < std::ceil((ty + 1) * sy); ++y) {
          const double h = std::min((ty + 1) * sy, y + 1.0) - std::max(ty * sy, 1.0 * y);
          for (int x = static_cast<int>(tx * sx); x < std::ceil((tx + 1) * sx); ++x) {
            const double w = std::min((tx + 1) * sx, x + 1.0) - std::max(tx * sx, 1.0 * x);
            for (int c = 0; c < 4; ++c) sum[c] += w * h * premultiplied(noise(x, y), c);
          }
        }
        const auto got = argbAt(*cache, kIconSize, tx, ty);
        const Rgba shown{static_cast<std::uint8_t>(got[1]), static_cast<std::uint8_t>(got[2]),
                         static_cast<std::uint8_t>(got[3]), static_cast<std::uint8_t>(got[0])};
        for (int c = 0; c < 4; ++c) {
          worst = std::max(worst, std::abs(premultiplied(shown, c) - sum[c] / (sx * sy)));
        }
      }
    }
    // Rounding the exact average costs half a level; one more is allowed.
    EXPECT_LT(worst, 1.5) << width << " x " << height;
  }
}

TEST(FeedPicture, CacheTextDecodesBackToThePicture) {
  const auto pixel = [](int x, int y) { return y < 72 ? gradient(x, y) : Rgba{255, 100, 0, 128}; };
  const auto text = cacheTextFromDownload(makePng(144, 144, pixel), kIconSize);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), 110'592u);
  EXPECT_EQ(decodeBase64(*text)->size(), 82'944u);

  const auto image = pictureFromCacheText(*text, kIconSize);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 144);
  EXPECT_EQ(image->height, 144);
  ASSERT_EQ(image->pixels.size(), 144u * 144u);
  // Rows from the top, pixels from the left, premultiplied 0xAARRGGBB.
  const Rgba first = gradient(5, 3);
  EXPECT_EQ(image->pixels[3 * 144 + 5],
            0xFF000000u | first.r << 16 | first.g << 8 | static_cast<std::uint32_t>(first.b));
  EXPECT_EQ(image->pixels[100 * 144 + 7], 0x80803200u);
}

TEST(FeedPicture, BannerCacheTextDecodesBack) {
  const auto text = cacheTextFromDownload(makePng(622, 478, gradient), kBannerSize);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(decodeBase64(*text)->size(), 1'189'264u);
  const auto image = pictureFromCacheText(*text, kBannerSize);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 622);
  EXPECT_EQ(image->height, 478);
  EXPECT_EQ(image->pixels[477 * 622 + 600] & 0xFF000000u, 0xFF000000u);
}

TEST(FeedPicture, CacheTextsThatDoNotFitAreRefused) {
  const std::string icon = *cacheTextFromDownload(makePng(144, 144, gradient), kIconSize);
  EXPECT_FALSE(pictureFromCacheText(icon, kBannerSize).has_value());
  EXPECT_FALSE(pictureFromCacheText(icon.substr(0, icon.size() - 4), kIconSize).has_value());
  EXPECT_FALSE(pictureFromCacheText(icon + "AAAA", kIconSize).has_value());
  EXPECT_FALSE(pictureFromCacheText("", kIconSize).has_value());
  std::string damaged = icon;
  damaged[1000] = '*';
  EXPECT_FALSE(pictureFromCacheText(damaged, kIconSize).has_value());
  EXPECT_FALSE(pictureFromCachePixels(std::string(82'943, '\0'), kIconSize).has_value());
}

TEST(FeedPicture, DataThatIsNoPictureIsRefused) {
  const auto png = makePng(144, 144, gradient);
  const auto jpeg = makeJpeg(144, 144, gradient);
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      asBytes("<html><body>Not found</body></html>"),
      asBytes("GIF89a\x01\x00\x01\x00"),
      std::vector<std::uint8_t>(png.begin(), png.begin() + 8),   // signature only
      std::vector<std::uint8_t>(png.begin(), png.begin() + 26),  // header cut in its data
      std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
      std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 2),
      std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 100),
      withDeclaredSize(png, 0, 144),
  };
  for (const auto& input : inputs) {
    EXPECT_FALSE(cachePixelsFromDownload(input, kIconSize).has_value()) << input.size();
  }
  // A damaged pixel stream (broken checksum of the header chunk).
  auto corrupt = png;
  corrupt[20] ^= 0x01;
  EXPECT_FALSE(cachePixelsFromDownload(corrupt, kIconSize).has_value());
}

TEST(FeedPicture, EnormousPicturesAreRefusedBeforeDecoding) {
  // A small file that declares 100000 x 100000 (40 GB decoded): the header is read, the
  // pixels are never allocated.
  const auto huge = withDeclaredSize(makePng(4, 4, gradient), 100'000, 100'000);
  const auto header = readPictureHeader(huge);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->width, 100'000);
  EXPECT_EQ(header->height, 100'000);
  EXPECT_FALSE(decodePicture(huge).has_value());
  EXPECT_FALSE(cacheTextFromDownload(huge, kIconSize).has_value());
  EXPECT_FALSE(decodePicture(withDeclaredSize(makePng(4, 4, gradient), 0x7FFFFFFF, 1)));
  EXPECT_FALSE(decodePicture(withDeclaredSize(makePng(4, 4, gradient), 0xFFFFFFFF, 1)));

  // The limit itself: real pictures one pixel over it on either side are refused.
  const auto plain = [](int, int) { return Rgba{1, 2, 3, 255}; };
  EXPECT_TRUE(decodePicture(makePng(kMaxPictureSide, 1, plain)).has_value());
  EXPECT_FALSE(decodePicture(makePng(kMaxPictureSide + 1, 1, plain)).has_value());
  EXPECT_FALSE(decodePicture(makePng(1, kMaxPictureSide + 1, plain)).has_value());
  EXPECT_FALSE(decodePicture(makeJpeg(kMaxPictureSide + 1, 8, plain)).has_value());
}

TEST(FeedPicture, JpegFrameHeaderDeclaringAnEnormousSizeIsRefused) {
  auto jpeg = makeJpeg(16, 16, gradient);
  // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
  const std::array<std::uint8_t, 2> marker = {0xFF, 0xC0};
  const auto sof = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
  ASSERT_NE(sof, jpeg.end());
  const std::size_t at = static_cast<std::size_t>(sof - jpeg.begin()) + 5;
  jpeg[at] = jpeg[at + 2] = 0xFD;
  jpeg[at + 1] = jpeg[at + 3] = 0xE8;  // 65000 x 65000
  EXPECT_FALSE(decodePicture(jpeg).has_value());
}

TEST(FeedPicture, JpegWithAnOverfullHuffmanTableIsRefused) {
  // More than 256 codes in one table: a decoder that trusts the counts writes past its
  // table.
  auto jpeg = makeJpeg(8, 8, gradient);
  const std::array<std::uint8_t, 2> marker = {0xFF, 0xC4};
  const auto dht = std::search(jpeg.begin(), jpeg.end(), marker.begin(), marker.end());
  ASSERT_NE(dht, jpeg.end());
  std::fill(dht + 5, dht + 5 + 16, std::uint8_t{17});
  EXPECT_FALSE(decodePicture(jpeg).has_value());
}

// Under 4 MB of compressed zeros behind a 144 x 144 header inflate to 3.5 GiB: the
// picture is refused once the inflated bytes pass what its size needs (plus a small slack),
// so decoding costs what the picture could hold, not what the data inflates to.
TEST(FeedPicture, ImageDataThatInflatesFarBeyondThePictureIsRefused) {
  const auto bomb = makeInflationBomb(144, 144, std::uint64_t{7} << 29);
  ASSERT_LT(bomb.size(), std::size_t{4} << 20);
  EXPECT_FALSE(decodePicture(bomb).has_value());
  EXPECT_FALSE(cachePixelsFromDownload(bomb, kIconSize).has_value());

  const std::uint64_t needed = 144 * (1 + 144 * 4);  // a filter byte and the pixels, a row
  EXPECT_TRUE(decodePicture(makeInflationBomb(144, 144, needed)).has_value());
  EXPECT_TRUE(decodePicture(makeInflationBomb(144, 144, needed + 1000)).has_value());
  EXPECT_FALSE(decodePicture(makeInflationBomb(144, 144, needed + kImageDataSlack + 1)));
}

// The bound is the exact size of the image data, so no sound picture is refused by it:
// every colour type and depth, plain and interlaced, at sizes that leave passes empty.
TEST(FeedPicture, PngsOfEveryKindStillDecode) {
  const struct {
    int colourType;
    std::vector<int> depths;
  } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  for (const auto& kind : kinds) {
    for (int depth : kind.depths) {
      for (bool interlaced : {false, true}) {
        for (const auto& [w, h] : {std::pair{1, 1}, {5, 3}, {13, 7}, {144, 144}}) {
          SCOPED_TRACE(testing::Message() << "type " << kind.colourType << " depth " << depth
                                          << (interlaced ? " interlaced " : " ") << w << "x" << h);
          const auto png = makePngOfType(w, h, kind.colourType, depth, interlaced, gradient);
          const auto picture = decodePicture(png);
          ASSERT_TRUE(picture.has_value());
          EXPECT_EQ(picture->width, w);
          EXPECT_EQ(picture->height, h);
        }
      }
    }
  }
}

// Each scan of a progressive JPEG is a pass over the whole picture and may be a few bytes:
// a picture of more scans than any encoder makes is refused before it is decoded.
TEST(FeedPicture, JpegOfTooManyScansIsRefused) {
  const auto jpeg = makeProgressiveJpeg(622, 478, gradient);
  ASSERT_EQ(scanCount(jpeg), 10);
  EXPECT_TRUE(decodePicture(jpeg).has_value());
  const auto atLimit = withRepeatedFirstScan(jpeg, kMaxJpegScans - 10);
  ASSERT_EQ(scanCount(atLimit), kMaxJpegScans);
  EXPECT_TRUE(decodePicture(atLimit).has_value());
  EXPECT_FALSE(decodePicture(withRepeatedFirstScan(jpeg, kMaxJpegScans - 9)).has_value());
  const auto hundreds = withRepeatedFirstScan(jpeg, 480);
  ASSERT_LT(hundreds.size(), std::size_t{4} << 20);
  EXPECT_FALSE(decodePicture(hundreds).has_value());
  EXPECT_FALSE(cachePixelsFromDownload(hundreds, kBannerSize).has_value());
}

}  // namespace
