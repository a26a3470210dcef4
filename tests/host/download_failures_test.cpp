// Downloaded levels from a loopback HTTPS server that the test breaks and mends: every
// failure shows the error and the retry button, and a retry after the mend loads the level.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/localized_text_clip.h"
#include "host/loader/load_failure.h"
#include "host/strings/host_strings.h"
#include "platform/net/fetcher.h"
#include "platform/net/module_signature.h"
#include "tests/host/host_fixture.h"
#include "tests/support/https_test_server.h"

namespace host::test {
namespace {

const std::string kModulePath = "/assets/Game7.so";
const std::string kSignaturePath = "/assets/Game7.so.sig";

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A TCP front on 127.0.0.1 that passes bytes to whichever local port it is pointed at,
// so the server behind one address can change between two requests.
class TcpForwarder {
 public:
  TcpForwarder() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("forwarder: cannot listen");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~TcpForwarder() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread& pump : pumps_) pump.join();
    ::close(listen_);
  }
  TcpForwarder(const TcpForwarder&) = delete;
  TcpForwarder& operator=(const TcpForwarder&) = delete;

  void forwardTo(int port) { target_ = port; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  void acceptLoop() {
    while (!stopping_) {
      pollfd waiting{listen_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      const int target = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address = loopback(target_);
      if (target < 0 ||
          ::connect(target, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (target >= 0) ::close(target);
        continue;
      }
      pumps_.emplace_back([this, client, target] { pump(client, target); });
    }
  }
  void pump(int client, int target) {
    pollfd ends[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
    char buffer[16384];
    bool open = true;
    while (open && !stopping_) {
      if (::poll(ends, 2, 20) <= 0) continue;
      for (int i = 0; i < 2 && open; ++i) {
        if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
        open =
            n > 0 && ::send(ends[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
      }
    }
    ::close(client);
    ::close(target);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<int> target_{0};
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> pumps_;  // touched by the acceptor only, until it has ended
};

struct Key {
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  Key() { crypto_sign_keypair(publicKey, secretKey); }
  std::string hex() const {
    char text[crypto_sign_PUBLICKEYBYTES * 2 + 1];
    sodium_bin2hex(text, sizeof text, publicKey, sizeof publicKey);
    return text;
  }
  // The signature file for level 7, version 1.
  std::string sign(const std::string& bytes) const {
    const auto file = platform::signModule(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 7, 1,
        secretKey);
    return std::string(file.begin(), file.end());
  }
  // A bare signature of the bytes: what signing made before signatures named the level.
  std::string signOldForm(const std::string& bytes) const {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), secretKey);
    return std::string(reinterpret_cast<char*>(signature), sizeof signature);
  }
};

// The maker's file storage as the test controls it.
struct Storage {
  Key key;       // the game holds its public half
  Key otherKey;  // signs nothing the game accepts
  std::string module = slurp(std::filesystem::path(HOST_TEST_MODULES) / "download" / "Game7.so");
  testsupport::HttpsTestServer server;  // its certificate is trusted by the game
  std::unique_ptr<testsupport::HttpsTestServer> untrusted;
  TcpForwarder front;
  std::string base = server.url("");  // the storage address the game is given

  void serveGoodModule() {
    server.serve(kModulePath, module);
    server.serve(kSignaturePath, key.sign(module));
  }
  void serveModule(testsupport::Reply reply) {
    reply.body = module;
    server.serve(kModulePath, std::move(reply));
  }
};

struct FailureCase {
  const char* name;
  void (*breakStorage)(Storage&);  // after the good module is served, before the level is chosen
  void (*mendStorage)(Storage&);
  LoadFailure cause;    // what the error screen tells the player
  bool stalls = false;  // only the clock ends the failed download
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase kCases[] = {
    {"MissingFile",
     [](Storage& s) {
       s.server.serve(kModulePath, testsupport::Reply{"", 404});
     },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::NotFound},
    {"ServerError",
     [](Storage& s) {
       s.server.serve(kModulePath, testsupport::Reply{"oops", 500});
     },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::StorageError},
    {"GarbageSignature",
     [](Storage& s) { s.server.serve(kSignaturePath, std::string(64, '\x5a')); },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::SignatureRefused},
    {"TruncatedBody",
     [](Storage& s) {
       testsupport::Reply reply;
       reply.delivery = testsupport::Reply::Delivery::Truncated;
       reply.sentBytes = s.module.size() / 2;
       s.serveModule(reply);
     },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::Stalled},
    {"OldFormSignature",
     [](Storage& s) { s.server.serve(kSignaturePath, s.key.signOldForm(s.module)); },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::SignatureRefused},
    {"SignedByAnotherKey",
     [](Storage& s) { s.server.serve(kSignaturePath, s.otherKey.sign(s.module)); },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::SignatureRefused},
    {"StalledServer",
     [](Storage& s) {
       testsupport::Reply reply;
       reply.delivery = testsupport::Reply::Delivery::Stalled;
       reply.sentBytes = s.module.size() / 3;
       s.serveModule(reply);
     },
     [](Storage& s) {
       s.serveGoodModule();
       s.server.releaseStalls();
     },
     LoadFailure::Stalled, true},
    {"UntrustedCertificate",
     [](Storage& s) {
       // Same files, but behind a certificate of a CA the game does not trust.
       s.untrusted = std::make_unique<testsupport::HttpsTestServer>();
       s.untrusted->serve(kModulePath, s.module);
       s.untrusted->serve(kSignaturePath, s.key.sign(s.module));
       s.front.forwardTo(s.untrusted->port());
       s.base = s.front.url("");
     },
     [](Storage& s) { s.front.forwardTo(s.server.port()); }, LoadFailure::Unreachable},
    {"NotALibrary",
     [](Storage& s) {
       std::string garbage(20000, '\0');
       for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7);
       s.server.serve(kModulePath, garbage);
       s.server.serve(kSignaturePath, s.key.sign(garbage));
     },
     [](Storage& s) { s.serveGoodModule(); }, LoadFailure::NotAModule},
};

class DownloadFailures : public HostFixture {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    storage_ = std::make_unique<Storage>();
    storage_->serveGoodModule();
    fetcher_ = std::make_unique<platform::HttpsFetcher>(platform::FetcherSettings{
        [this] { return engine_ ? engine_->now() : 0; }, storage_->server.caFile()});
    configure_ = [this](HostEnvironment& env) {
      env.settings.set("storage_base", storage_->base);
      env.settings.set("module_public_key", storage_->key.hex());
      env.fetcher = fetcher_.get();
    };
  }
  // The host goes before the fetcher it polls and the servers it talks to.
  void TearDown() override { stop(); }

  void chooseLevel7() {
    start();
    toTitle();
    host_->LangEnter = true;
    ASSERT_TRUE(tap("Titlecontinue34"));
    closeNewGamePanel();
    ASSERT_TRUE(tap("b1"));
    ASSERT_TRUE(tap("L7"));
    ASSERT_EQ(host_->screenLabel(), "gamepage");
  }
  bool shown(const std::string& path) const {
    auto* object = find(path);
    return object && object->visible;
  }
  int progressFrame() const {
    return dynamic_cast<engine::Clip*>(find("LoaderBar"))->currentFrame();
  }
  bool settled() const { return host_->loadedLevelNumber() != 0 || shown("refresBtn"); }
  // Lets the network work in real time while the virtual clock runs, one frame a round.
  void runNetwork(int rounds) {
    for (int i = 0; i < rounds && !settled(); ++i) {
      fetcher_->waitForActivity(20);
      engine_->advanceBy(42);
    }
  }
  // A tap runs frames, in which a quick reply may already have ended the attempt.
  void expectLoadingUnlessSettled() {
    if (settled()) return;
    EXPECT_TRUE(shown("loadTxt"));
    EXPECT_FALSE(shown("txtInfo1"));
    EXPECT_FALSE(shown("refresBtn"));
  }
  void expectFailed(LoadFailure cause) {
    EXPECT_EQ(host_->loadedLevelNumber(), 0);
    EXPECT_FALSE(host_->MainRefMc);
    EXPECT_TRUE(host_->MC1->children().empty());
    EXPECT_TRUE(shown("txtInfo1"));
    EXPECT_TRUE(shown("refresBtn"));
    EXPECT_TRUE(shown("loadBackBtn"));
    EXPECT_FALSE(shown("loadTxt"));
    auto* message = dynamic_cast<engine::LocalizedTextClip*>(find("txtInfo1"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textShown(), host::text(loadFailureMessage(cause))[0]);
  }
  // One attempt that fails; a stalled one is given up only when the clock has run long enough.
  // `attempt` counts from 1: the tap that began it may already have sent the request.
  void failOnce(bool stalls, int attempt) {
    if (!stalls) {
      runNetwork(500);
      return;
    }
    for (int i = 0; i < 500 && storage_->server.requestCount(kModulePath) < attempt; ++i) {
      fetcher_->waitForActivity(20);
      engine_->advanceBy(42);
    }
    // The part of the body that the server sends before it stalls.
    for (int i = 0; i < 10; ++i) {
      fetcher_->waitForActivity(20);
      engine_->advanceBy(42);
    }
    ASSERT_GT(progressFrame(), 1) << "the stalled reply sent part of the body";
    engine_->advanceBy(platform::kStallTimeoutMs - 1000);
    EXPECT_FALSE(settled()) << "given up before the stall time-out";
    engine_->advanceBy(1100);
    EXPECT_TRUE(shown("refresBtn")) << "not given up after the stall time-out";
  }

  std::unique_ptr<Storage> storage_;
  std::unique_ptr<platform::HttpsFetcher> fetcher_;
};

class DownloadFailure : public DownloadFailures,
                        public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailure, ShowsTheRetryAndLoadsOnceTheStorageIsMended) {
  const FailureCase& c = GetParam();
  c.breakStorage(*storage_);
  chooseLevel7();
  const std::string address = storage_->base + kModulePath;
  EXPECT_EQ(host_->urlstr, address);
  ASSERT_EQ(adverts_->interstitials.size(), 1u);

  failOnce(c.stalls, 1);
  expectFailed(c.cause);

  // Still broken: the retry fails the same way and binds the button again.
  ASSERT_TRUE(tap("refresBtn"));
  if (c.stalls) {
    EXPECT_FALSE(settled()) << "the stalled retry cannot have ended yet";
  }
  expectLoadingUnlessSettled();
  failOnce(c.stalls, 2);
  expectFailed(c.cause);

  c.mendStorage(*storage_);
  // The retry loads the page's own address, not what the level button set since.
  host_->urlstr = "https://127.0.0.1:1/assets/Game7.so";
  const int requestsBefore = storage_->server.requestCount(kModulePath);
  ASSERT_TRUE(tap("refresBtn"));
  expectLoadingUnlessSettled();
  runNetwork(500);
  EXPECT_EQ(host_->loadedLevelNumber(), 7);
  ASSERT_TRUE(host_->MainRefMc);
  EXPECT_EQ(host_->MainRefMc->parent(), host_->MC1.get());
  EXPECT_FALSE(shown("refresBtn"));
  EXPECT_FALSE(shown("txtInfo1"));
  if (c.cause == LoadFailure::SignatureRefused) {
    // A refused signature cancels the module's download, whose request may
    // still reach the server after the count above: at most one per attempt.
    EXPECT_GE(storage_->server.requestCount(kModulePath), requestsBefore + 1);
    EXPECT_LE(storage_->server.requestCount(kModulePath), 3);
  } else {
    EXPECT_EQ(storage_->server.requestCount(kModulePath), requestsBefore + 1);
  }
  EXPECT_EQ(adverts_->interstitials.size(), 1u) << "a retry asks for no other advert";
  EXPECT_EQ(analytics_->count("Quarrowin-Levelloading"), 1);
}

INSTANTIATE_TEST_SUITE_P(Broken, DownloadFailure, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the game is told before any request: the cause shows, the back button
// leads to the set page, and another level loads from there.
struct SettingsCase {
  const char* name;
  const char* storageBase;  // nullptr: the test server's
  bool key;
  LoadFailure cause;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

const SettingsCase kSettingsCases[] = {
    {"NoStorage", "", true, LoadFailure::NoStorage},
    {"NoKey", nullptr, false, LoadFailure::NoKey},
    {"NothingListens", "https://127.0.0.1:9", true, LoadFailure::Unreachable},
};

class DownloadRefused : public DownloadFailures,
                        public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(DownloadRefused, TellsTheCauseAndLeadsBackToTheSetPage) {
  const SettingsCase& c = GetParam();
  if (c.storageBase) storage_->base = c.storageBase;
  auto configured = configure_;
  configure_ = [&c, configured](HostEnvironment& env) {
    configured(env);
    if (!c.key) env.settings.set("module_public_key", "");
  };
  chooseLevel7();
  runNetwork(500);
  expectFailed(c.cause);
  EXPECT_EQ(storage_->server.requestCount(kModulePath), 0);
  ASSERT_TRUE(tap("loadBackBtn"));
  EXPECT_EQ(host_->screenLabel(), "g2");
  EXPECT_EQ(host_->loadedLevelNumber(), 0);
  // Another level plays from there.
  host_->ssst = 1;
  host_->urlstr = "Game1.so";
  host_->showScreen("gamepage");
  engine_->advanceBy(3000);
  EXPECT_EQ(host_->loadedLevelNumber(), 1);
  EXPECT_FALSE(shown("loadTxt"));
}

INSTANTIATE_TEST_SUITE_P(Settings, DownloadRefused, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Progress frames as the body arrives: frame = percentage of the announced length, and
// without a length the last frame as soon as any byte has arrived.
TEST_F(DownloadFailures, ProgressBarFollowsTheBody) {
  for (bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "with Content-Length" : "without Content-Length");
    testsupport::Reply reply;
    reply.delivery = testsupport::Reply::Delivery::SlowChunks;
    reply.chunkBytes = storage_->module.size() / 20 + 1;
    // Chunks far enough apart that a loaded machine still sees several of them.
    reply.chunkDelay = std::chrono::milliseconds(announced ? 30 : 15);
    reply.announceLength = announced;
    storage_->serveModule(reply);
    chooseLevel7();
    EXPECT_TRUE(shown("LoaderBar"));
    EXPECT_FALSE(shown("LoaderBar1"));
    // The tap runs frames, so the first chunk, sent at once, may already be in.
    const int atTap = progressFrame();
    EXPECT_TRUE(atTap == 1 || (announced ? atTap < 100 : atTap == 100)) << atTap;

    std::vector<int> frames;  // each frame shown while the level was not loaded yet
    for (int i = 0; i < 500 && !settled(); ++i) {
      fetcher_->waitForActivity(20);
      engine_->advanceBy(42);
      if (!settled() && (frames.empty() || frames.back() != progressFrame()))
        frames.push_back(progressFrame());
    }
    ASSERT_EQ(host_->loadedLevelNumber(), 7);
    EXPECT_EQ(progressFrame(), 100);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end())) << ::testing::PrintToString(frames);
    EXPECT_TRUE(frames.empty() || frames.front() >= atTap) << ::testing::PrintToString(frames);
    if (announced) {
      EXPECT_GE(std::count_if(frames.begin(), frames.end(), [](int f) { return f > 1 && f < 100; }),
                3)
          << ::testing::PrintToString(frames);
    } else {
      ASSERT_FALSE(frames.empty());
      EXPECT_TRUE(frames.size() == 1 || (frames.size() == 2 && frames[0] == 1))
          << ::testing::PrintToString(frames);
      EXPECT_EQ(frames.back(), 100) << "no last frame before the download completed";
    }
    stop();
  }
}

}  // namespace
}  // namespace host::test
