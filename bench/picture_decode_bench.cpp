// What a hostile picture of the feed costs to refuse, against decoding a sound one of the
// same size: a 144 x 144 PNG whose data inflates to 3.5 GiB (under 4 MB of file), and a
// 622 x 478 progressive JPEG whose first scan is repeated 480 times. The references are the
// same sizes encoded plainly (the JPEG in its ten progressive scans).

#include <benchmark/benchmark.h>

#include <vector>

#include "host/promotion/feed_picture.h"
#include "host/promotion/picture_decoder.h"
#include "tests/host/promotion/picture_fixtures.h"

namespace {

using namespace promotion_test;
using host::promotion::cachePixelsFromDownload;
using host::promotion::kBannerSize;
using host::promotion::kIconSize;

const std::vector<std::uint8_t>& icon() {
  static const auto png = makePng(144, 144, gradient);
  return png;
}
const std::vector<std::uint8_t>& inflationBomb() {
  static const auto png = makeInflationBomb(144, 144, std::uint64_t{7} << 29);
  return png;
}
const std::vector<std::uint8_t>& banner() {
  static const auto jpeg = makeProgressiveJpeg(622, 478, gradient);
  return jpeg;
}
const std::vector<std::uint8_t>& scanBomb() {
  static const auto jpeg = withRepeatedFirstScan(banner(), 480);
  return jpeg;
}

void decodeToCache(benchmark::State& state, const std::vector<std::uint8_t>& bytes,
                   host::promotion::PictureSize size, bool accepted) {
  for (auto _ : state) {
    auto pixels = cachePixelsFromDownload(bytes, size);
    if (pixels.has_value() != accepted) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(pixels);
  }
}

void BM_IconPng(benchmark::State& state) { decodeToCache(state, icon(), kIconSize, true); }
void BM_IconPngInflationBomb(benchmark::State& state) {
  decodeToCache(state, inflationBomb(), kIconSize, false);
}
void BM_BannerProgressiveJpeg(benchmark::State& state) {
  decodeToCache(state, banner(), kBannerSize, true);
}
void BM_BannerJpegOf490Scans(benchmark::State& state) {
  decodeToCache(state, scanBomb(), kBannerSize, false);
}

BENCHMARK(BM_IconPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconPngInflationBomb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BannerProgressiveJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BannerJpegOf490Scans)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
