// The loader's checks of a downloaded module against its signature: the level it is signed
// for, its version against the newest that ran, the old form of signature and the bytes
// themselves, all decided before any of the module's code can run.
#include "host/loader/level_loader.h"

#include <sodium.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "platform/net/fetcher.h"
#include "platform/net/module_signature.h"
#include "tests/host/host_fixture.h"
#include "tests/support/https_test_server.h"

namespace host::test {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Outcome {
  bool done = false;
  int level = 0;  // of the root made, 0 without one
  std::string error;
  LoadFailure cause = LoadFailure::NotAModule;
};

class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey_, secretKey_);
    fs::remove(HOST_TEST_MARKER);
  }

  std::string keyHex() const {
    char hex[crypto_sign_PUBLICKEYBYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, publicKey_, sizeof publicKey_);
    return hex;
  }
  static std::string module(const char* folder, int level) {
    return slurp(fs::path(HOST_TEST_MODULES) / folder / ("Game" + std::to_string(level) + ".so"));
  }
  static std::string path(int level) { return "/assets/Game" + std::to_string(level) + ".so"; }
  // Serves the module at level servedAs's address with a signature for (level, version).
  void serve(int servedAs, const std::string& bytes, std::uint32_t level, std::uint64_t version) {
    const auto signature = platform::signModule(bytesOf(bytes), level, version, secretKey_);
    server_.serve(path(servedAs), bytes);
    server_.serve(path(servedAs) + ".sig", std::string(signature.begin(), signature.end()));
  }
  // One load by a loader of its own, as each visit of the level page makes.
  Outcome load(int level) {
    Outcome out;
    LoaderSettings settings;
    settings.downloadDirectory = data_.path() / "modules";
    settings.publicKey = keyHex();
    settings.fetcher = &fetcher_;
    LevelLoader::Callbacks callbacks;
    callbacks.onComplete = [&](std::shared_ptr<contract::LevelRootContract> root) {
      out.done = true;
      out.level = root->levelNumber();
      roots_.push_back(std::move(root));
    };
    callbacks.onError = [&](const LoadError& error) {
      out.done = true;
      out.error = error.detail;
      out.cause = error.cause;
    };
    LevelLoader loader(std::move(settings), std::move(callbacks));
    loader.load(server_.url(path(level)), level, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!out.done && std::chrono::steady_clock::now() < deadline) {
      fetcher_.poll();
      if (!out.done) fetcher_.waitForActivity(20);
    }
    EXPECT_TRUE(out.done) << "no outcome in time";
    return out;
  }
  // Whether any file of the private store is mapped into this process.
  bool storeMapped() const {
    const std::string maps = slurp("/proc/self/maps");
    return maps.find((data_.path() / "modules").string()) != std::string::npos;
  }

  engine::Engine engine_;
  testsupport::HttpsTestServer server_;
  platform::HttpsFetcher fetcher_{{[] { return std::int64_t{0}; }, server_.caFile()}};
  ScratchDir data_;
  unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
  std::vector<std::shared_ptr<contract::LevelRootContract>> roots_;
};

// A signed module of level 2 served as level 3: refused on its signature, so it is never
// mapped and its constructor (which leaves a marker file) never runs, at each retry.
// Served as level 2, the same module does run.
TEST_F(LevelLoaderTest, ModuleOfAnotherLevelIsRefusedBeforeAnyOfItsCodeRuns) {
  const std::string level2 = module("marker", 2);
  serve(3, level2, 2, 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Outcome out = load(3);
    EXPECT_EQ(out.level, 0);
    EXPECT_NE(out.error.find("signed for level 2, not 3"), std::string::npos) << out.error;
    EXPECT_EQ(out.cause, LoadFailure::SignatureRefused);
  }
  EXPECT_FALSE(fs::exists(HOST_TEST_MARKER)) << "the module's constructor ran";
  EXPECT_FALSE(storeMapped());

  serve(2, level2, 2, 1);
  const Outcome out = load(2);
  EXPECT_EQ(out.level, 2) << out.error;
  EXPECT_TRUE(fs::exists(HOST_TEST_MARKER)) << "the marker proves nothing";
}

// Once a version of a level has run, an older signed build of it is refused, also by the
// loaders of later runs; the same version and newer ones still load.
TEST_F(LevelLoaderTest, OlderVersionThanOneThatRanIsRefused) {
  const std::string level7 = module("download", 7);
  const struct {
    std::uint64_t version;
    bool loads;
  } steps[] = {{5, true}, {4, false}, {5, true}, {6, true}, {5, false}, {0, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.version);
    serve(7, level7, 7, step.version);
    const Outcome out = load(7);
    EXPECT_EQ(out.level, step.loads ? 7 : 0) << out.error;
    if (!step.loads) {
      EXPECT_NE(out.error.find("its version " + std::to_string(step.version) + " is older"),
                std::string::npos)
          << out.error;
      EXPECT_EQ(out.cause, LoadFailure::SignatureRefused);
    }
  }
  EXPECT_EQ(slurp(data_.path() / "modules" / "versions"), "7 6\n");
}

TEST_F(LevelLoaderTest, OldFormSignatureIsRefusedWithAMessageThatSaysSo) {
  const std::string level7 = module("download", 7);
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, bytesOf(level7).data(), level7.size(), secretKey_);
  server_.serve(path(7), level7);
  server_.serve(path(7) + ".sig",
                std::string(reinterpret_cast<char*>(signature), sizeof signature));
  const Outcome out = load(7);
  EXPECT_EQ(out.level, 0);
  EXPECT_NE(out.error.find("old form"), std::string::npos) << out.error;
  EXPECT_NE(out.error.find("sign the module again"), std::string::npos) << out.error;
  EXPECT_EQ(out.cause, LoadFailure::SignatureRefused);
  EXPECT_FALSE(storeMapped());
}

// The module is checked against the size and digest its signature names.
TEST_F(LevelLoaderTest, ModuleOtherThanTheSignedBytesIsRefused) {
  const std::string level7 = module("download", 7);
  const auto signature = platform::signModule(bytesOf(level7), 7, 1, secretKey_);
  const std::string signatureText(signature.begin(), signature.end());
  std::string flipped = level7;
  flipped[flipped.size() / 3] ^= 0x20;
  const struct {
    const char* name;
    std::string served;
    const char* error;
  } cases[] = {
      {"changed byte", flipped, "does not match its signature"},
      {"longer", level7 + "x", "signed for"},
      {"shorter", level7.substr(0, level7.size() - 1), "signed for"},
  };
  for (const auto& c : cases) {
    server_.serve(path(7), c.served);
    server_.serve(path(7) + ".sig", signatureText);
    const Outcome out = load(7);
    EXPECT_EQ(out.level, 0) << c.name;
    EXPECT_NE(out.error.find(c.error), std::string::npos) << c.name << ": " << out.error;
    EXPECT_EQ(out.cause, LoadFailure::SignatureRefused) << c.name;
  }
  EXPECT_FALSE(storeMapped());
  EXPECT_FALSE(fs::exists(data_.path() / "modules" / "versions"));
}

}  // namespace
}  // namespace host::test
