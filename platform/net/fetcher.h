#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using FetchId = std::uint64_t;

// Body caps: a level module is at most this large; feeds and their pictures are small.
inline constexpr std::size_t kModuleBodyLimit = 64u * 1024u * 1024u;
inline constexpr std::size_t kFeedBodyLimit = 4u * 1024u * 1024u;

// A connection that delivers no byte for this long is given up.
inline constexpr std::int64_t kStallTimeoutMs = 30'000;

struct FetchOptions {
  std::size_t maxBodyBytes = kFeedBodyLimit;
  std::int64_t stallTimeoutMs = kStallTimeoutMs;
  bool allowPlainHttp = false;
};

struct FetchCallbacks {
  // total is the announced body length, 0 when the server announced none.
  std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
  std::function<void(long status, std::vector<std::uint8_t> bytes)> onComplete;
  std::function<void(const std::string& message)> onError;
};

struct FetcherSettings {
  // Milliseconds; the game passes the engine's virtual clock. Drives the stall time-out.
  // Empty uses the system's steady clock.
  std::function<std::int64_t()> clock;
  // PEM bundle to trust instead of the system's; empty uses the system store.
  std::string caFile;
};

// HTTPS downloads on libcurl's multi interface, driven from the main loop: poll() does the
// pending network work without blocking and runs the callbacks of the requests it advanced.
// No threads. Each request ends with exactly one onComplete or onError, unless cancelled.
// Certificates are always verified. A body that is too large, a non-2xx status, a broken
// connection or a stall all end in onError. Callbacks may call get() and cancel(), but must
// not destroy the fetcher.
class HttpsFetcher {
 public:
  explicit HttpsFetcher(FetcherSettings settings);
  ~HttpsFetcher();
  HttpsFetcher(const HttpsFetcher&) = delete;
  HttpsFetcher& operator=(const HttpsFetcher&) = delete;

  // Never calls back from inside get(); even a refused address is reported by poll().
  FetchId get(const std::string& url, FetchOptions options, FetchCallbacks callbacks);
  // No callback of the request runs after this. Unknown or finished ids are ignored.
  void cancel(FetchId id);
  void poll();

  std::size_t activeCount() const { return transfers_.size(); }

  // For programs without a frame loop (tools, tests, benchmarks): blocks until there is
  // network activity or the time has passed. The game does not call it.
  void waitForActivity(int timeoutMs);

 private:
  struct Transfer;

  void finish(FetchId id, bool ok, long status, const std::string& message);
  void reportProgress(FetchId id);
  std::int64_t now() const;

  FetcherSettings settings_;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  FetchId nextId_ = 1;
  std::map<FetchId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
