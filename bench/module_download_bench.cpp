// The signature check of a downloaded module against the download itself: the check (write
// to the private store, read back, Ed25519 over the bytes) should add well under 10%.
// Loopback delivers faster than any real link, so the same pair is also run on a paced
// reply (64 KiB every 2 ms, roughly a 250 Mbit/s link).

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/fetcher.h"
#include "platform/net/module_verifier.h"
#include "tests/support/https_test_server.h"

namespace {

constexpr std::size_t kModuleSize = 10u * 1024u * 1024u;

struct Setup {
  testsupport::HttpsTestServer server;
  platform::PublicKey publicKey{};
  std::vector<std::uint8_t> module;
  std::vector<std::uint8_t> signature;
  std::filesystem::path storeDirectory;

  Setup() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    std::mt19937_64 gen(11);
    module.resize(kModuleSize);
    for (auto& b : module) b = static_cast<std::uint8_t>(gen());
    std::uint8_t secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey.data(), secretKey);
    signature.resize(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, module.data(), module.size(), secretKey);
    server.serve("/assets/Game7.so", std::string(module.begin(), module.end()));
    testsupport::Reply paced;
    paced.body.assign(module.begin(), module.end());
    paced.delivery = testsupport::Reply::Delivery::SlowChunks;
    paced.chunkBytes = 64 * 1024;
    paced.chunkDelay = std::chrono::milliseconds(2);
    server.serve("/assets/Game8.so", paced);
    std::string pattern = (std::filesystem::temp_directory_path() / "quarrowin-bench-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("temp dir");
    storeDirectory = std::filesystem::path(pattern) / "modules";
  }
  ~Setup() { std::filesystem::remove_all(storeDirectory.parent_path()); }
};

Setup& setup() {
  static Setup instance;
  return instance;
}

std::vector<std::uint8_t> download(platform::HttpsFetcher& fetcher, const std::string& url) {
  std::vector<std::uint8_t> result;
  std::string error;
  bool done = false;
  platform::FetchCallbacks callbacks;
  callbacks.onComplete = [&](long, std::vector<std::uint8_t> bytes) {
    result = std::move(bytes);
    done = true;
  };
  callbacks.onError = [&](const std::string& message) {
    error = message;
    done = true;
  };
  platform::FetchOptions options;
  options.maxBodyBytes = platform::kModuleBodyLimit;
  fetcher.get(url, options, std::move(callbacks));
  while (!done) {
    fetcher.poll();
    if (!done) fetcher.waitForActivity(5);
  }
  if (!error.empty()) throw std::runtime_error(error);
  return result;
}

platform::HttpsFetcher makeFetcher() {
  return platform::HttpsFetcher({[] { return std::int64_t{0}; }, setup().server.caFile()});
}

const char* modulePath(const benchmark::State& state) {
  return state.range(0) == 0 ? "/assets/Game7.so" : "/assets/Game8.so";
}

void BM_PlainDownload(benchmark::State& state) {
  platform::HttpsFetcher fetcher = makeFetcher();
  const std::string url = setup().server.url(modulePath(state));
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = download(fetcher, url);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

void BM_DownloadAndCheck(benchmark::State& state) {
  platform::HttpsFetcher fetcher = makeFetcher();
  const std::string url = setup().server.url(modulePath(state));
  platform::ModuleStore store(setup().storeDirectory, setup().publicKey);
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = download(fetcher, url);
    platform::ModuleStoreResult result = store.store(bytes, setup().signature);
    if (!result.module) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.module->fd());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

// The parts of the check on their own.
void BM_StoreAndCheckOnly(benchmark::State& state) {
  platform::ModuleStore store(setup().storeDirectory, setup().publicKey);
  for (auto _ : state) {
    platform::ModuleStoreResult result = store.store(setup().module, setup().signature);
    if (!result.module) state.SkipWithError(result.error.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

void BM_SignatureCheckOnly(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        platform::verifyDetached(setup().module, setup().signature, setup().publicKey));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

// Argument 0: loopback at full speed; 1: paced reply.
BENCHMARK(BM_PlainDownload)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadAndCheck)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainDownload)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadAndCheck)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreAndCheckOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SignatureCheckOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
