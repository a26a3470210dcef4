/*
 * Runs downloads as entries in a map of transfers: get() files one under its id, refused ones
 * included, and poll() moves them on. One poll() fails the refused requests, lets curl work,
 * collects what curl has ended, reports progress, settles the ended ones and then holds the rest
 * against the time limits. Curl's callbacks leave counts and failure reasons in the request's
 * TransferData, from which poll() chooses finish() or fail(). Both go through take(), so a request
 * can end just once. Between steps poll() keeps ids and looks them up anew, since a callback may
 * have removed a request.
 */
#include "platform/net/fetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <utility>

namespace platform {
namespace {

CURLM* asMulti(void* multi) { return static_cast<CURLM*>(multi); }

// Curl's global set-up has to run before the first handle is made, and once however many fetchers
// there are.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// What curl's callbacks need of a request. They are free functions and cannot name the private
// HttpsFetcher::Transfer, so they work on this base of it.
struct TransferData {
  FetchId id = 0;
  FetchOptions options;
  FetchCallbacks callbacks;
  CURL* easy = nullptr;
  bool inMulti = false;
  std::string refusal;  // set when the request never went out; reported by poll()
  std::string failure;  // set by the data callback when it aborts the transfer
  FetchFailure failureKind = FetchFailure::TooLarge;
  std::vector<std::uint8_t> bytes;  // the body, unless onData takes it
  std::uint64_t bodyBytes = 0;      // body bytes received
  std::uint64_t receivedBytes = 0;  // headers and body, for the rate rule
  std::uint64_t reportedLoaded = 0;
  bool reportedOnce = false;
  std::int64_t startedAt = 0;
  std::int64_t lastByteAt = 0;
  std::int64_t windowStartedAt = 0;
  std::uint64_t windowStartBytes = 0;
  // Points at the fetcher's settings_.clock, so a transfer must not outlive its fetcher.
  const std::function<std::int64_t()>* clock = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  std::int64_t now() const { return (*clock)(); }
};

// Headers count as life: they restart the stall timer and make a later silence Stalled instead of
// Unreachable. Returning anything but the full length would make curl abort.
size_t onHeaderBytes(char*, size_t size, size_t count, void* user) {
  auto* t = static_cast<TransferData*>(user);
  t->lastByteAt = t->now();
  t->receivedBytes += size * count;
  return size * count;
}

size_t onBodyBytes(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TransferData*>(user);
  const size_t length = size * count;
  t->lastByteAt = t->now();
  t->receivedBytes += length;
  // Counts what really came, as the announced length may be missing. With a cap of 100 and 90
  // bytes received, a piece of 10 passes and one of 11 ends the transfer.
  if (t->bodyBytes + length > t->options.maxBodyBytes) {
    t->failure = "body larger than " + std::to_string(t->options.maxBodyBytes) + " bytes";
    return 0;  // makes curl abort the transfer
  }
  t->bodyBytes += length;
  if (t->callbacks.onData) {
    if (t->callbacks.onData(std::span(reinterpret_cast<const std::uint8_t*>(data), length)))
      return length;
    t->failure = "the body was refused by its receiver";
    t->failureKind = FetchFailure::Declined;
    return 0;
  }
  // Before the first piece, room is made for the whole body to spare regrowth. The announced
  // length is the server's word, so the cap bounds what is reserved.
  if (t->bytes.empty()) {
    curl_off_t announced = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0) {
      t->bytes.reserve(std::min(static_cast<size_t>(announced), t->options.maxBodyBytes));
    }
  }
  t->bytes.insert(t->bytes.end(), data, data + length);
  return length;
}

}  // namespace

// Owns the easy handle. Whoever destroys a transfer that is in the multi handle takes it out
// first, as cancel(), take() and the fetcher's destructor do.
struct HttpsFetcher::Transfer : TransferData {
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
  }
};

HttpsFetcher::HttpsFetcher(FetcherSettings settings) : settings_(std::move(settings)) {
  if (!settings_.clock) {
    settings_.clock = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  }
  initCurlOnce();
  multi_ = curl_multi_init();
}

HttpsFetcher::~HttpsFetcher() {
  for (auto& [id, t] : transfers_) {
    if (t->inMulti) curl_multi_remove_handle(asMulti(multi_), t->easy);
  }
  // Frees the easy handles, now out of the multi handle, before that one is cleaned up.
  transfers_.clear();
  curl_multi_cleanup(asMulti(multi_));
}

std::int64_t HttpsFetcher::now() const { return settings_.clock(); }

FetchId HttpsFetcher::get(const std::string& url, FetchOptions options, FetchCallbacks callbacks) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->options = options;
  t->callbacks = std::move(callbacks);
  t->clock = &settings_.clock;
  // The stall timer, the deadline and the first rate window all start with the request, so time
  // spent connecting counts against each of them.
  t->startedAt = t->lastByteAt = t->windowStartedAt = now();
  const FetchId id = t->id;

  const bool https = startsWithNoCase(url, "https://");
  // An https address does not pass this test as well: the two prefixes differ at the fifth
  // character, 's' against ':'.
  const bool http = startsWithNoCase(url, "http://");
  if (!https && !(http && options.allowPlainHttp)) {
    t->refusal = http ? "plain http refused: " + url : "unsupported address: " + url;
    transfers_.emplace(id, std::move(t));
    return id;
  }

  t->easy = curl_easy_init();
  if (t->easy == nullptr || multi_ == nullptr) {
    t->refusal = "could not start a download";
    transfers_.emplace(id, std::move(t));
    return id;
  }
  CURL* e = t->easy;
  const char* protocols = options.allowPlainHttp ? "http,https" : "https";
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  // Redirects are held to the same protocols; otherwise an https address could lead on to a plain
  // http one.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for its time-outs, which would reach the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 demands that the certificate names the host asked for.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);  // trust the given bundle only
  }
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  // Curl keeps this pointer and the ones below. They stay good when t moves into the map, since
  // the Transfer itself stays where it is on the heap.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeaderBytes);
  // The callbacks and poll() read the void pointer back as TransferData*, so it has to be one
  // before it loses its type.
  curl_easy_setopt(e, CURLOPT_HEADERDATA, static_cast<TransferData*>(t.get()));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBodyBytes);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, static_cast<TransferData*>(t.get()));
  curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<TransferData*>(t.get()));

  if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
    // inMulti stays false, so no one tries to remove a handle that was not added; poll() reports
    // the refusal.
    t->refusal = "could not start a download";
  } else {
    t->inMulti = true;
  }
  transfers_.emplace(id, std::move(t));
  return id;
}

void HttpsFetcher::cancel(FetchId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  if (it->second->inMulti) curl_multi_remove_handle(asMulti(multi_), it->second->easy);
  transfers_.erase(it);
}

namespace {

// Failures before any answer came: the server was not reached.
bool notReached(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_OPERATION_TIMEDOUT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The request is gone before its callback runs, so the callback may start or cancel others.
std::unique_ptr<HttpsFetcher::Transfer> HttpsFetcher::take(FetchId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return nullptr;
  std::unique_ptr<Transfer> t = std::move(it->second);
  transfers_.erase(it);
  // t still owns the handle here, so it leaves the multi handle before it can be freed.
  if (t->inMulti) curl_multi_remove_handle(asMulti(multi_), t->easy);
  return t;
}

void HttpsFetcher::finish(FetchId id, long status) {
  std::unique_ptr<Transfer> t = take(id);
  if (t && t->callbacks.onComplete) t->callbacks.onComplete(status, std::move(t->bytes));
}

void HttpsFetcher::fail(FetchId id, FetchError error) {
  std::unique_ptr<Transfer> t = take(id);
  if (t && t->callbacks.onError) t->callbacks.onError(error);
}

void HttpsFetcher::reportProgress(FetchId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Transfer& t = *it->second;
  if (t.easy == nullptr) return;
  const std::uint64_t loaded = t.bodyBytes;
  // poll() asks each time round, so a count that has not moved is passed over: polls that find 0,
  // 500, 500 and 900 bytes give two reports, 500 and 900.
  if (t.reportedOnce && loaded == t.reportedLoaded) return;
  if (loaded == 0) return;
  curl_off_t announced = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  t.reportedLoaded = loaded;
  t.reportedOnce = true;
  if (t.callbacks.onProgress) {
    t.callbacks.onProgress(loaded, announced > 0 ? static_cast<std::uint64_t>(announced) : 0);
  }
}

void HttpsFetcher::poll() {
  // A snapshot, because callbacks may add to or erase from transfers_ during the loops. A request
  // started by a callback is not in it, so its progress and time limits wait for the next poll().
  std::vector<FetchId> ids;
  ids.reserve(transfers_.size());
  for (const auto& [id, t] : transfers_) ids.push_back(id);

  for (FetchId id : ids) {
    auto it = transfers_.find(id);
    if (it != transfers_.end() && !it->second->refusal.empty()) {
      fail(id, {FetchFailure::Refused, 0, it->second->refusal});
    }
  }

  int running = 0;
  curl_multi_perform(asMulti(multi_), &running);

  // Copied out of curl's messages first: a message does not outlive the removal of its handle,
  // which finish() and fail() bring about.
  struct Done {
    FetchId id;
    CURLcode code;
  };
  std::vector<Done> done;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    TransferData* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (t != nullptr) done.push_back({t->id, msg->data.result});
  }

  // Comes before the ended ones are settled, so a body that arrived whole in this round still
  // reports its full length ahead of onComplete.
  for (FetchId id : ids) reportProgress(id);

  for (const Done& d : done) {
    auto it = transfers_.find(d.id);
    if (it == transfers_.end()) continue;
    Transfer& t = *it->second;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // A data callback that stops the transfer shows up in curl as a mere write error, so its own
    // reason is looked at first.
    if (!t.failure.empty()) {
      fail(d.id, {t.failureKind, status, t.failure});
    } else if (d.code == CURLE_FILESIZE_EXCEEDED) {
      fail(d.id, {FetchFailure::TooLarge, status,
                  "body larger than " + std::to_string(t.options.maxBodyBytes) + " bytes"});
    } else if (d.code != CURLE_OK) {
      const std::string detail =
          t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(d.code);
      fail(d.id, {notReached(d.code) ? FetchFailure::Unreachable : FetchFailure::Broken, status,
                  "download failed: " + detail});
    } else if (status < 200 || status > 299) {
      fail(d.id, {FetchFailure::Status, status, "HTTP status " + std::to_string(status)});
    } else {
      finish(d.id, status);
    }
  }

  // Measured last, so a download that ended in this round is not failed for being late.
  const std::int64_t current = now();
  for (FetchId id : ids) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;
    if (std::optional<FetchError> why = tooSlow(*it->second, current)) fail(id, std::move(*why));
  }
}

std::optional<FetchError> HttpsFetcher::tooSlow(Transfer& t, std::int64_t current) const {
  const TransferLimits& limits = settings_.limits;
  if (current - t.lastByteAt >= t.options.stallTimeoutMs) {
    // Silent from the start is a server not reached.
    return FetchError{
        t.receivedBytes > 0 ? FetchFailure::Stalled : FetchFailure::Unreachable, 0,
        "no data received for " + std::to_string(t.options.stallTimeoutMs / 1000) + " s"};
  }
  if (limits.deadlineMs > 0 && current - t.startedAt >= limits.deadlineMs)
    return FetchError{FetchFailure::TooSlow, 0,
                      "not finished within " + std::to_string(limits.deadlineMs / 1000) + " s"};
  if (limits.minimumBytesPerSecond == 0 || limits.rateWindowMs <= 0) return {};
  const std::int64_t elapsed = current - t.windowStartedAt;
  if (elapsed < limits.rateWindowMs) return {};
  const std::uint64_t received = t.receivedBytes - t.windowStartBytes;
  // Multiplied out instead of divided, so nothing is rounded away. At 100 bytes/s over 60000 ms,
  // 5999 bytes fail (5999000 < 6000000) and 6000 pass. The time really elapsed counts: a poll()
  // that comes at 61000 ms wants 6100 bytes.
  if (received * 1000 < limits.minimumBytesPerSecond * static_cast<std::uint64_t>(elapsed)) {
    return FetchError{FetchFailure::TooSlow, 0,
                      "slower than " + std::to_string(limits.minimumBytesPerSecond) +
                          " bytes/s over " + std::to_string(limits.rateWindowMs / 1000) + " s"};
  }
  // The next window starts at this poll(), not at a multiple of rateWindowMs, so it counts just
  // the bytes that come from here on.
  t.windowStartedAt = current;
  t.windowStartBytes = t.receivedBytes;
  return {};
}

void HttpsFetcher::waitForActivity(int timeoutMs) {
  if (transfers_.empty()) return;
  for (const auto& [id, t] : transfers_) {
    // A refusal waits for poll(), and no network activity would announce it, so waiting here would
    // only delay it.
    if (!t->refusal.empty()) return;
  }
  curl_multi_poll(asMulti(multi_), nullptr, 0, timeoutMs, nullptr);
}

}  // namespace platform
