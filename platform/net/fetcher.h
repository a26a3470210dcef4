#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using FetchId = std::uint64_t;

// Body caps: a level module is at most this large; feeds and their pictures are small.
inline constexpr std::size_t kModuleBodyLimit = 64u * 1024u * 1024u;
inline constexpr std::size_t kFeedBodyLimit = 4u * 1024u * 1024u;

// A connection that delivers no byte for this long is given up.
inline constexpr std::int64_t kStallTimeoutMs = 30'000;

// A trickle that keeps the stall timer alive is ended by the deadline and the rate rule.
inline constexpr std::int64_t kDownloadDeadlineMs = 600'000;
inline constexpr std::uint64_t kMinimumBytesPerSecond = 100;
inline constexpr std::int64_t kRateWindowMs = 60'000;

struct TransferLimits {
  // From the request to its last byte; 0 means no deadline.
  std::int64_t deadlineMs = kDownloadDeadlineMs;
  // The bytes received (headers and body) in each rateWindowMs since the request, averaged
  // over the window; 0 means no minimum.
  std::uint64_t minimumBytesPerSecond = kMinimumBytesPerSecond;
  std::int64_t rateWindowMs = kRateWindowMs;
};

struct FetchOptions {
  std::size_t maxBodyBytes = kFeedBodyLimit;
  std::int64_t stallTimeoutMs = kStallTimeoutMs;
  bool allowPlainHttp = false;
};

// Why a request failed.
enum class FetchFailure {
  Refused,      // never sent: an address this fetcher does not take
  Unreachable,  // no connection to the server: no network, name, route or trusted certificate
  Status,       // the server answered with a status other than 2xx
  TooLarge,     // the body is larger than allowed
  Stalled,      // no data came for the stall time
  TooSlow,      // not finished by the deadline, or slower than the minimum rate
  Declined,     // the body was refused by the request's own receiver (onData)
  Broken,       // the transfer broke off on the way
};

struct FetchError {
  FetchFailure kind = FetchFailure::Broken;
  long status = 0;  // the HTTP status, when one came
  std::string message;
  // Those who only report a failure take it as its message.
  operator const std::string&() const { return message; }  // NOLINT: a message is text
};

struct FetchCallbacks {
  // total is the announced body length, 0 when the server announced none.
  std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
  std::function<void(long status, std::vector<std::uint8_t> bytes)> onComplete;
  std::function<void(const FetchError& error)> onError;
  // Set: the body is handed over piece by piece as it arrives instead of being kept, and
  // onComplete gets no bytes. Runs inside poll()'s network work, so it must not call the
  // fetcher. False ends the transfer in onError.
  std::function<bool(std::span<const std::uint8_t> piece)> onData;
};

struct FetcherSettings {
  FetcherSettings() = default;
  FetcherSettings(std::function<std::int64_t()> clock, std::string caFile,
                  TransferLimits limits = {})
      : clock(std::move(clock)), caFile(std::move(caFile)), limits(limits) {}

  // Milliseconds; the game passes the engine's virtual clock. Drives the stall time-out,
  // the deadline and the rate rule. Empty uses the system's steady clock.
  std::function<std::int64_t()> clock;
  // PEM bundle to trust instead of the system's; empty uses the system store.
  std::string caFile;
  TransferLimits limits;
};

// HTTPS downloads on libcurl's multi interface, driven from the main loop: poll() does the
// pending network work without blocking and runs the callbacks of the requests it advanced.
// No threads. Each request ends with exactly one onComplete or onError, unless cancelled.
// Certificates are always verified. A body that is too large, a non-2xx status, a broken
// connection, a stall, the deadline and a rate below the minimum all end in onError.
// Callbacks may call get() and cancel(), but must not destroy the fetcher.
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

  std::unique_ptr<Transfer> take(FetchId id);
  void finish(FetchId id, long status);  // succeeded
  void fail(FetchId id, FetchError error);
  void reportProgress(FetchId id);
  // Why the transfer is ended by the stall timer, the deadline or the rate rule; nothing
  // while it may go on. Starts the next rate window when one has passed.
  std::optional<FetchError> tooSlow(Transfer& t, std::int64_t current) const;
  std::int64_t now() const;

  FetcherSettings settings_;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  FetchId nextId_ = 1;
  std::map<FetchId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
