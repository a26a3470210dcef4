/*
 * Runs HttpsFetcher against a local HTTPS server and checks how a request ends: once with the
 * bytes, once with a classified error, or silently after a cancel. Two clocks are at work: real
 * time carries the bytes and bounds the polling loop, while the fetcher measures its timeouts on
 * clockMs, which the tests push forward by hand. A test usually serves a reply, calls get with
 * callbacks that fill an Outcome, and polls until done is set. The callbacks hold the Outcome by
 * reference, so it has to outlive the request.
 */
#include "platform/net/fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/https_test_server.h"

namespace {

using platform::FetchCallbacks;
using platform::FetchError;
using platform::FetchFailure;
using platform::FetchOptions;
using platform::HttpsFetcher;
using testsupport::HttpsTestServer;
using testsupport::Reply;

// The fixed seed makes equal sizes give equal bytes, so a body can be built again for comparison.
// All byte values may occur, zero included.
std::string randomBytes(std::size_t size) {
  std::mt19937 gen(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(gen());
  return bytes;
}

std::vector<std::uint8_t> asBytes(const std::string& s) { return {s.begin(), s.end()}; }

// Both endings raise endings, so a request that completes twice, or completes and also fails,
// shows a count of 2 even though done and ok look normal.
struct Outcome {
  bool done = false;
  bool ok = false;
  long status = 0;
  std::vector<std::uint8_t> bytes;
  std::string error;
  // This starts as Broken and a success leaves it so; it tells something only after an error.
  FetchFailure kind = FetchFailure::Broken;
  long failedStatus = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
  int endings = 0;
};

class FetcherTest : public ::testing::Test {
 protected:
  // Fetchers read this through a lambda that captures the fixture, so a change takes effect the
  // next time the fetcher asks for the time.
  std::int64_t clockMs = 0;
  HttpsTestServer server;

  HttpsFetcher makeFetcher(const std::string& caFile) {
    return HttpsFetcher({[this] { return clockMs; }, caFile});
  }

  static FetchCallbacks record(Outcome& out) {
    FetchCallbacks callbacks;
    callbacks.onProgress = [&out](std::uint64_t loaded, std::uint64_t total) {
      out.progress.emplace_back(loaded, total);
    };
    callbacks.onComplete = [&out](long status, std::vector<std::uint8_t> bytes) {
      out.done = out.ok = true;
      out.status = status;
      out.bytes = std::move(bytes);
      ++out.endings;
    };
    callbacks.onError = [&out](const FetchError& error) {
      out.done = true;
      out.error = error.message;
      out.kind = error.kind;
      out.failedStatus = error.status;
      ++out.endings;
    };
    return callbacks;
  }

  // Real time is bounded so that a broken transfer fails the test instead of hanging it.
  template <typename Done>
  static void pollUntil(HttpsFetcher& fetcher, Done done) {
    // ASSERT_LT returns from this function only. After a timeout the caller carries on with an
    // unfinished outcome, and its own checks run and may fail as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no outcome in time";
      fetcher.poll();
      // The condition is asked again because poll may just have met it; waiting then would only
      // cost time.
      if (!done()) fetcher.waitForActivity(20);
    }
  }

  Outcome fetch(HttpsFetcher& fetcher, const std::string& path, FetchOptions options = {}) {
    Outcome out;
    fetcher.get(server.url(path), options, record(out));
    pollUntil(fetcher, [&] { return out.done; });
    return out;
  }
};

TEST_F(FetcherTest, DownloadReportsGrowingProgressThenCompletesWithTheBytes) {
  // 512 KiB in pieces of 32 KiB makes 16 pieces, sent with pauses, so progress has a chance to
  // arrive in several steps; the check below asks for at least two.
  const std::string body = randomBytes(512 * 1024);
  Reply reply;
  reply.body = body;
  reply.delivery = Reply::Delivery::SlowChunks;
  reply.chunkBytes = 32 * 1024;
  reply.chunkDelay = std::chrono::milliseconds(5);
  server.serve("/assets/Game7.so", reply);
  HttpsFetcher fetcher = makeFetcher(server.caFile());

  FetchOptions options;
  options.maxBodyBytes = platform::kModuleBodyLimit;
  const Outcome out = fetch(fetcher, "/assets/Game7.so", options);

  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.bytes, asBytes(body));
  EXPECT_EQ(out.endings, 1);
  ASSERT_GE(out.progress.size(), 2u);
  // Strictly greater: a progress call without new bytes would fail here.
  for (std::size_t i = 1; i < out.progress.size(); ++i) {
    EXPECT_GT(out.progress[i].first, out.progress[i - 1].first);
  }
  for (const auto& [loaded, total] : out.progress) EXPECT_EQ(total, body.size());
  EXPECT_EQ(out.progress.back().first, body.size());
  EXPECT_EQ(fetcher.activeCount(), 0u);
}

TEST_F(FetcherTest, BodyWithoutAnnouncedLengthReportsTotalZero) {
  Reply reply;
  reply.body = randomBytes(10'000);
  // With no length announced, the total is reported as 0 throughout, and only the completion tells
  // that the body was whole.
  reply.announceLength = false;
  server.serve("/feed.xml", reply);
  HttpsFetcher fetcher = makeFetcher(server.caFile());

  const Outcome out = fetch(fetcher, "/feed.xml");

  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.bytes.size(), 10'000u);
  ASSERT_FALSE(out.progress.empty());
  EXPECT_EQ(out.progress.back(), std::make_pair(std::uint64_t{10'000}, std::uint64_t{0}));
}

struct FailureCase {
  const char* name;
  Reply reply;  // body empty and status 0: the path is not served at all
  std::size_t maxBodyBytes;
  const char* expectedError;
  FetchFailure kind;
  long status;  // the HTTP status the failure names, 0: none to name
};

// GoogleTest finds this overload by argument type and prints the name; otherwise it would dump the
// bytes of the struct, pointers included.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one FetcherTest already has.
class FetcherFailureTest : public FetcherTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FetcherFailureTest, EndsInOneErrorAndNoCompletion) {
  const FailureCase& c = GetParam();
  // A status of 0 leaves the path unserved, and the server's own 404 is then the failure under
  // test.
  if (c.reply.status != 0) server.serve("/file", c.reply);
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  FetchOptions options;
  options.maxBodyBytes = c.maxBodyBytes;

  const Outcome out = fetch(fetcher, "/file", options);

  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.endings, 1);
  EXPECT_NE(out.error.find(c.expectedError), std::string::npos) << out.error;
  EXPECT_EQ(out.kind, c.kind) << out.error;
  // A status is compared only where the case names one; for the others 0 stands for no
  // expectation.
  if (c.status) {
    EXPECT_EQ(out.failedStatus, c.status);
  }
  EXPECT_EQ(fetcher.activeCount(), 0u);
}

// The sent count is for deliveries that stop early: size 100'000 with sent 40'000 and Truncated
// announces the full length but delivers only the first 40'000 bytes.
Reply replyWith(int status, std::size_t size, Reply::Delivery delivery = Reply::Delivery::Whole,
                std::size_t sent = 0, bool announceLength = true) {
  Reply reply;
  reply.status = status;
  reply.body = randomBytes(size);
  reply.delivery = delivery;
  reply.sentBytes = sent;
  reply.announceLength = announceLength;
  return reply;
}

// The first four cases have a cap of 1 << 20, above their largest body of 100'000 bytes, so the
// cap cannot be what ends them. The last two send 200'000 bytes against a cap of 100'000, once
// with the length announced and once without, so the cap has to hold for counted bytes as well as
// for the header.
INSTANTIATE_TEST_SUITE_P(
    Failures, FetcherFailureTest,
    ::testing::Values(FailureCase{"MissingFile", replyWith(0, 0), 1 << 20, "HTTP status 404",
                                  FetchFailure::Status, 404},
                      FailureCase{"ServerError", replyWith(500, 100), 1 << 20, "HTTP status 500",
                                  FetchFailure::Status, 500},
                      FailureCase{"Forbidden", replyWith(403, 100), 1 << 20, "HTTP status 403",
                                  FetchFailure::Status, 403},
                      FailureCase{"TruncatedBody",
                                  replyWith(200, 100'000, Reply::Delivery::Truncated, 40'000),
                                  1 << 20, "download failed", FetchFailure::Broken, 0},
                      FailureCase{"AnnouncedLengthOverCap", replyWith(200, 200'000), 100'000,
                                  "larger than", FetchFailure::TooLarge, 0},
                      FailureCase{"UnannouncedBodyOverCap",
                                  replyWith(200, 200'000, Reply::Delivery::SlowChunks, 0, false),
                                  100'000, "larger than", FetchFailure::TooLarge, 0}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The cap is inclusive: a body of 100'000 bytes passes a cap of 100'000.
TEST_F(FetcherTest, BodyExactlyAtTheCapIsAccepted) {
  server.serve("/file", randomBytes(100'000));
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  FetchOptions options;
  options.maxBodyBytes = 100'000;
  EXPECT_TRUE(fetch(fetcher, "/file", options).ok);
}

TEST_F(FetcherTest, StalledConnectionFailsAfterThirtySecondsWithoutAByte) {
  server.serve("/file", replyWith(200, 100'000, Reply::Delivery::Stalled, 1000));
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  Outcome out;
  fetcher.get(server.url("/file"), {}, record(out));
  // The clock may move only once all 1000 bytes are in; a later arrival would restart the stall
  // timer and spoil the exact limit checked below. An early ending also stops the wait, and the
  // assertion then shows its error.
  pollUntil(fetcher, [&] {
    return out.done || (!out.progress.empty() && out.progress.back().first == 1000);
  });
  ASSERT_FALSE(out.done) << out.error;

  // The bytes came at clock 0, so this is one millisecond short of the limit, and the next step
  // reaches it exactly.
  clockMs += platform::kStallTimeoutMs - 1;
  fetcher.poll();
  EXPECT_FALSE(out.done);

  clockMs += 1;
  fetcher.poll();
  EXPECT_TRUE(out.done);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("no data received"), std::string::npos) << out.error;
  EXPECT_EQ(out.kind, FetchFailure::Stalled);
  EXPECT_EQ(fetcher.activeCount(), 0u);
}

TEST_F(FetcherTest, SlowDownloadThatKeepsDeliveringIsNotCutOff) {
  // The body comes in 16 pieces. Even if many arrive together, two separate arrivals bring the
  // clock to 40 s, past the stall limit, without any gap above 20 s.
  Reply reply = replyWith(200, 64 * 1024, Reply::Delivery::SlowChunks);
  reply.chunkBytes = 4096;
  reply.chunkDelay = std::chrono::milliseconds(10);
  server.serve("/file", reply);
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  Outcome out;
  FetchCallbacks callbacks = record(out);
  // Each arrival comes 20 s of game time after the last: far beyond 30 s in total.
  callbacks.onProgress = [&](std::uint64_t, std::uint64_t) { clockMs += 20'000; };
  fetcher.get(server.url("/file"), {}, std::move(callbacks));
  pollUntil(fetcher, [&] { return out.done; });
  EXPECT_TRUE(out.ok) << out.error;
  EXPECT_GT(clockMs, platform::kStallTimeoutMs);
}

// A server that sends one byte every 10 s of game time keeps the stall timer from ever
// firing; the rate rule ends it within its first window, and with that rule off the
// deadline ends it. (On a busy machine bytes sent apart may arrive together: each arrival
// counts as one 10 s after the last.)
struct TrickleCase {
  const char* name;
  platform::TransferLimits limits;
  const char* expectedError;
  std::int64_t endsAtMs;  // the first whole 10 s at or after which the transfer must end
};

void PrintTo(const TrickleCase& c, std::ostream* os) { *os << c.name; }

class TrickleTest : public FetcherTest, public ::testing::WithParamInterface<TrickleCase> {};

TEST_P(TrickleTest, OneByteEveryTenSecondsIsEnded) {
  const TrickleCase& c = GetParam();
  Reply reply;
  // At 10 s of game time per byte, 400 bytes would need 4000 s, far beyond both limits. In real
  // time they take about 400 * 2 ms = 0.8 s, well inside the 5 s that pollUntil allows.
  reply.body = randomBytes(400);
  reply.delivery = Reply::Delivery::SlowChunks;
  reply.chunkBytes = 1;
  reply.chunkDelay = std::chrono::milliseconds(2);
  server.serve("/file", reply);
  HttpsFetcher fetcher({[this] { return clockMs; }, server.caFile(), c.limits});
  Outcome out;
  FetchCallbacks callbacks = record(out);
  std::uint64_t seen = 0;
  callbacks.onProgress = [&](std::uint64_t loaded, std::uint64_t) {
    clockMs += 10'000;
    seen = loaded;
  };
  fetcher.get(server.url("/file"), {}, std::move(callbacks));
  pollUntil(fetcher, [&] { return out.done; });

  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.endings, 1);
  EXPECT_EQ(out.error, c.expectedError);
  EXPECT_EQ(out.kind, FetchFailure::TooSlow);
  EXPECT_GE(clockMs, c.endsAtMs);
  // The clock jumps by 10 s per arrival, so the end cannot be pinned to the millisecond; less than
  // two steps of delay are accepted.
  EXPECT_LT(clockMs, c.endsAtMs + 20'000) << "ended late";
  EXPECT_LT(seen, 400u);
  EXPECT_EQ(fetcher.activeCount(), 0u);
}

// One byte per 10 s is 0.1 bytes/s, so under the default limits the rate rule ends the transfer at
// the close of its 60 s window. The 0 in the second case turns that rule off, and the deadline
// ends it at 600 s, after about 60 of the 400 bytes.
INSTANTIATE_TEST_SUITE_P(
    Limits, TrickleTest,
    ::testing::Values(TrickleCase{"RateRule", {}, "slower than 100 bytes/s over 60 s", 60'000},
                      TrickleCase{"DeadlineWithoutRateRule",
                                  {platform::kDownloadDeadlineMs, 0, platform::kRateWindowMs},
                                  "not finished within 600 s",
                                  600'000}),
    [](const ::testing::TestParamInfo<TrickleCase>& info) { return info.param.name; });

TEST_F(FetcherTest, CertificateFromAnotherAuthorityIsRefused) {
  server.serve("/file", "secret");
  HttpsFetcher fetcher = makeFetcher(server.unrelatedCaFile());
  const Outcome out = fetch(fetcher, "/file");
  EXPECT_FALSE(out.ok);
  EXPECT_TRUE(out.bytes.empty());
  EXPECT_EQ(out.kind, FetchFailure::Unreachable);
  // The handshake has to fail before the request goes out, so the server never counts one.
  EXPECT_EQ(server.requestCount("/file"), 0);
}

TEST_F(FetcherTest, PortWhereNothingListensIsUnreachable) {
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  Outcome out;
  fetcher.get("https://127.0.0.1:9/file", {}, record(out));
  pollUntil(fetcher, [&] { return out.done; });
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.kind, FetchFailure::Unreachable) << out.error;
}

// Even a refusal known at once waits for poll. The caller thus has the id that get returns before
// any callback can run.
TEST_F(FetcherTest, PlainHttpIsRefusedAndReportedFromPoll) {
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  Outcome out;
  fetcher.get("http://127.0.0.1:" + std::to_string(server.port()) + "/file", {}, record(out));
  EXPECT_FALSE(out.done);  // never from inside get()
  fetcher.poll();
  EXPECT_TRUE(out.done);
  EXPECT_NE(out.error.find("plain http refused"), std::string::npos) << out.error;
  EXPECT_EQ(out.kind, FetchFailure::Refused);
}

TEST_F(FetcherTest, CancelledRequestNeverCallsBack) {
  server.serve("/file", replyWith(200, 100'000, Reply::Delivery::Stalled, 1000));
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  Outcome out;
  const platform::FetchId id = fetcher.get(server.url("/file"), {}, record(out));
  // Waiting for the first bytes makes sure that cancel meets a running transfer and not one that
  // has yet to connect.
  pollUntil(fetcher, [&] { return !out.progress.empty(); });
  fetcher.cancel(id);
  // Ten stall limits pass at once, so a request still alive inside the fetcher would now report an
  // error.
  clockMs += 10 * platform::kStallTimeoutMs;
  fetcher.poll();
  EXPECT_EQ(out.endings, 0);
  EXPECT_EQ(fetcher.activeCount(), 0u);
}

TEST_F(FetcherTest, RetryFromInsideTheErrorCallbackSucceedsOnceTheFileIsThere) {
  HttpsFetcher fetcher = makeFetcher(server.caFile());
  Outcome second;
  std::string firstError;
  FetchCallbacks first;
  // The lambda takes a string where the callback delivers a FetchError, so it relies on the error
  // converting to its message implicitly.
  first.onError = [&](const std::string& message) {
    firstError = message;
    server.serve("/file", "now here");
    // This starts a request while poll is still delivering the end of another, so the fetcher must
    // stand a change to its requests during a callback. The file is served first, or the second
    // request could meet the same 404.
    fetcher.get(server.url("/file"), {}, record(second));
  };
  fetcher.get(server.url("/file"), {}, std::move(first));
  pollUntil(fetcher, [&] { return second.done; });
  EXPECT_NE(firstError.find("404"), std::string::npos);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.bytes, asBytes("now here"));
}

}  // namespace
