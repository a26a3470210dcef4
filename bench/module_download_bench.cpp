// The signature check of a downloaded module against the download itself, as the loader
// does it: the signature file first, then the module handed piece by piece to the private
// store, which writes it, reads it back and takes its digest on a thread of its own while
// the rest arrives. The check should add well under 10% to the plain download of the same
// bytes into memory. Loopback delivers faster than any real link, so the same pair is also
// run on a paced reply (64 KiB every 2 ms, roughly a 250 Mbit/s link).

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/fetcher.h"
#include "platform/net/module_signature.h"
#include "platform/net/module_verifier.h"
#include "tests/support/https_test_server.h"

namespace {

constexpr std::size_t kModuleSize = 10u * 1024u * 1024u;

struct Setup {
  testsupport::HttpsTestServer server;
  platform::PublicKey publicKey{};
  std::vector<std::uint8_t> module;
  std::vector<std::uint8_t> signature;  // the signature file, for level 7 version 1
  std::vector<std::uint8_t> oldFormSignature;
  std::filesystem::path storeDirectory;

  Setup() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    std::mt19937_64 gen(11);
    module.resize(kModuleSize);
    for (auto& b : module) b = static_cast<std::uint8_t>(gen());
    std::uint8_t secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey.data(), secretKey);
    signature = platform::signModule(module, 7, 1, secretKey);
    oldFormSignature.resize(crypto_sign_BYTES);
    crypto_sign_detached(oldFormSignature.data(), nullptr, module.data(), module.size(), secretKey);
    server.serve("/assets/Game7.so", std::string(module.begin(), module.end()));
    server.serve("/assets/Game7.so.sig", std::string(signature.begin(), signature.end()));
    server.serve("/assets/Game8.so.sig", std::string(signature.begin(), signature.end()));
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

// One request under way; the body goes to onData when it is given.
struct Transfer {
  bool done = false;
  std::string error;
  std::vector<std::uint8_t> bytes;

  Transfer(platform::HttpsFetcher& fetcher, const std::string& url, std::size_t maxBodyBytes,
           std::function<bool(std::span<const std::uint8_t>)> onData = nullptr) {
    platform::FetchCallbacks callbacks;
    callbacks.onComplete = [this](long, std::vector<std::uint8_t> body) {
      bytes = std::move(body);
      done = true;
    };
    callbacks.onError = [this](const std::string& message) {
      error = message;
      done = true;
    };
    callbacks.onData = std::move(onData);
    platform::FetchOptions options;
    options.maxBodyBytes = maxBodyBytes;
    fetcher.get(url, options, std::move(callbacks));
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
};

// Drives the fetcher until `finished` holds; a failed transfer ends the benchmark.
template <typename Finished>
void runUntil(platform::HttpsFetcher& fetcher, std::initializer_list<const Transfer*> transfers,
              Finished finished) {
  while (!finished()) {
    fetcher.poll();
    for (const Transfer* t : transfers)
      if (!t->error.empty()) throw std::runtime_error(t->error);
    if (!finished()) fetcher.waitForActivity(5);
  }
}

platform::HttpsFetcher makeFetcher() {
  return platform::HttpsFetcher({[] { return std::int64_t{0}; }, setup().server.caFile()});
}

const char* modulePath(const benchmark::State& state) {
  return state.range(0) == 0 ? "/assets/Game7.so" : "/assets/Game8.so";
}

// The reference: the same module downloaded into memory, unchecked. In both this and the
// checked download, freeing what an iteration made is left out of the time: the game frees
// neither while the level is loading (the checked file lives as long as the library).
void BM_PlainDownload(benchmark::State& state) {
  platform::HttpsFetcher fetcher = makeFetcher();
  const std::string url = setup().server.url(modulePath(state));
  for (auto _ : state) {
    auto module = std::make_unique<Transfer>(fetcher, url, platform::kModuleBodyLimit);
    runUntil(fetcher, {module.get()}, [&] { return module->done; });
    benchmark::DoNotOptimize(module->bytes.data());
    state.PauseTiming();
    module.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

// As the loader does it: the signature and the module requested at once, the module's
// pieces into the store's receiver, the signature checked when it is in.
void BM_DownloadAndCheck(benchmark::State& state) {
  platform::HttpsFetcher fetcher = makeFetcher();
  const std::string url = setup().server.url(modulePath(state));
  platform::ModuleStore store(setup().storeDirectory, setup().publicKey);
  std::chrono::steady_clock::duration afterLastByte{};
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<platform::ModuleReceiver> receiver =
        store.receive(platform::kModuleBodyLimit, error);
    if (!receiver) state.SkipWithError(error.c_str());
    Transfer signature(fetcher, url + ".sig", 4096);
    auto module = std::make_unique<Transfer>(
        fetcher, url, platform::kModuleBodyLimit,
        [&](std::span<const std::uint8_t> piece) { return receiver->add(piece); });
    runUntil(fetcher, {&signature, module.get()}, [&] { return signature.done; });
    const platform::SignatureCheck check =
        platform::checkModuleSignature(signature.bytes, setup().publicKey);
    if (!check.signature || !receiver->expect(*check.signature))
      state.SkipWithError("signature refused");
    runUntil(fetcher, {module.get()}, [&] { return module->done; });
    const auto lastByte = std::chrono::steady_clock::now();
    std::optional<platform::ModuleStoreResult> result = receiver->finish();
    afterLastByte += std::chrono::steady_clock::now() - lastByte;
    if (!result->module) state.SkipWithError(result->error.c_str());
    benchmark::DoNotOptimize(result->module->fd());
    state.PauseTiming();
    result.reset();
    receiver.reset();
    module.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
  // What the check still costs once the last byte is in.
  state.counters["ms_after_last_byte"] =
      benchmark::Counter(std::chrono::duration<double, std::milli>(afterLastByte).count() /
                         static_cast<double>(state.iterations()));
}

// The parts of the check on their own: the whole module stored and checked after it has
// arrived, the signature file's check, and the first form's Ed25519 over all the bytes.
void BM_StoreAndCheckOnly(benchmark::State& state) {
  platform::ModuleStore store(setup().storeDirectory, setup().publicKey);
  for (auto _ : state) {
    platform::ModuleStoreResult result = store.store(setup().module, setup().signature);
    if (!result.module) state.SkipWithError(result.error.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

void BM_SignatureFileCheckOnly(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        platform::checkModuleSignature(setup().signature, setup().publicKey).signature);
  }
}

void BM_OldFormSignatureCheckOnly(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        platform::verifyDetached(setup().module, setup().oldFormSignature, setup().publicKey));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kModuleSize));
}

// Argument 0: loopback at full speed; 1: paced reply.
BENCHMARK(BM_PlainDownload)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadAndCheck)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainDownload)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadAndCheck)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreAndCheckOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SignatureFileCheckOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OldFormSignatureCheckOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
