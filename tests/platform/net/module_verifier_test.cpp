#include "platform/net/module_verifier.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

struct KeyPair {
  platform::PublicKey pk{};
  std::uint8_t sk[crypto_sign_SECRETKEYBYTES]{};
  KeyPair() {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk.data(), sk);
  }
  Bytes sign(const Bytes& message) const {
    Bytes signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), sk);
    return signature;
  }
};

Bytes moduleBytes(std::size_t size = 4096) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return bytes;
}

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct SignatureCase {
  const char* name;
  void (*spoil)(Bytes& module, Bytes& signature, platform::PublicKey& key);
  bool verifies;
};

void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, OnlyTheSignedBytesUnderTheRightKeyPass) {
  KeyPair keys;
  Bytes module = moduleBytes();
  Bytes signature = keys.sign(module);
  platform::PublicKey key = keys.pk;
  GetParam().spoil(module, signature, key);
  EXPECT_EQ(platform::verifyDetached(module, signature, key), GetParam().verifies);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureTest,
    ::testing::Values(
        SignatureCase{"Good", [](Bytes&, Bytes&, platform::PublicKey&) {}, true},
        SignatureCase{"FlippedSignatureBit",
                      [](Bytes&, Bytes& s, platform::PublicKey&) { s[10] ^= 1; }, false},
        SignatureCase{"OtherKey", [](Bytes&, Bytes&, platform::PublicKey& k) { k = KeyPair().pk; },
                      false},
        SignatureCase{"MissingSignature", [](Bytes&, Bytes& s, platform::PublicKey&) { s.clear(); },
                      false},
        SignatureCase{"ShortSignature",
                      [](Bytes&, Bytes& s, platform::PublicKey&) { s.pop_back(); }, false},
        SignatureCase{"TamperedByte",
                      [](Bytes& m, Bytes&, platform::PublicKey&) { m[2000] ^= 0x80; }, false},
        SignatureCase{"AppendedByte",
                      [](Bytes& m, Bytes&, platform::PublicKey&) { m.push_back(0); }, false},
        SignatureCase{"ZeroKey", [](Bytes&, Bytes&, platform::PublicKey& k) { k.fill(0); }, false}),
    [](const ::testing::TestParamInfo<SignatureCase>& info) { return info.param.name; });

TEST(SignatureTest, SignatureFromAnotherKeyOverTheSameBytesFails) {
  KeyPair ours;
  KeyPair theirs;
  const Bytes module = moduleBytes();
  EXPECT_FALSE(platform::verifyDetached(module, theirs.sign(module), ours.pk));
}

TEST(PublicKeyParsing, AcceptsHexAndBase64OfThirtyTwoBytesOnly) {
  KeyPair keys;
  char hex[2 * platform::kPublicKeyBytes + 1];
  sodium_bin2hex(hex, sizeof hex, keys.pk.data(), keys.pk.size());
  char b64[sodium_base64_ENCODED_LEN(platform::kPublicKeyBytes, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, keys.pk.data(), keys.pk.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  std::string upper = hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  EXPECT_EQ(platform::parsePublicKeyHex(hex), keys.pk);
  EXPECT_EQ(platform::parsePublicKeyHex(upper), keys.pk);
  EXPECT_EQ(platform::parsePublicKeyHex(std::string("  ") + hex + "\n"), keys.pk);
  EXPECT_EQ(platform::parsePublicKeyBase64(b64), keys.pk);
  EXPECT_EQ(platform::parsePublicKey(hex), keys.pk);
  EXPECT_EQ(platform::parsePublicKey(b64), keys.pk);

  const std::string h = hex;
  for (const std::string& bad :
       {std::string(), h.substr(2), h + "00", h.substr(1) + "g",
        h.substr(0, 30) + " " + h.substr(31), std::string(b64).substr(4)}) {
    EXPECT_FALSE(platform::parsePublicKey(bad).has_value()) << bad;
  }
  EXPECT_FALSE(platform::parsePublicKeyBase64(hex).has_value());
}

class ModuleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quarrowin-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    directory = root / "storage" / "modules";
  }
  void TearDown() override { fs::remove_all(root); }

  static bool isEmpty(const fs::path& dir) { return fs::is_empty(dir); }

  KeyPair keys;
  fs::path root;
  fs::path directory;
};

TEST_F(ModuleStoreTest, GoodModuleIsHandedOutAsAnOpenPrivateFileHoldingTheCheckedBytes) {
  const Bytes module = moduleBytes(100'000);
  platform::ModuleStore store(directory, keys.pk);
  platform::ModuleStoreResult result = store.store(module, keys.sign(module));
  ASSERT_TRUE(result.module.has_value()) << result.error;

  const platform::VerifiedModule& m = *result.module;
  EXPECT_EQ(m.path(), "/proc/self/fd/" + std::to_string(m.fd()));
  EXPECT_EQ(readFile(m.path()), module);
  EXPECT_EQ(m.size(), module.size());

  struct stat file {};
  ASSERT_EQ(::fstat(m.fd(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(file.st_nlink, 0u) << "the file must have no name anybody could swap";
  struct stat dir {};
  ASSERT_EQ(::stat(directory.c_str(), &dir), 0);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
  EXPECT_TRUE(isEmpty(directory));
}

TEST_F(ModuleStoreTest, RejectedModulesGetNoFileAndLeaveNothingBehind) {
  const Bytes module = moduleBytes();
  KeyPair other;
  Bytes tampered = module;
  tampered[0] ^= 1;
  platform::ModuleStore store(directory, keys.pk);

  const struct {
    const char* name;
    Bytes bytes;
    Bytes signature;
  } cases[] = {
      {"tampered", tampered, keys.sign(module)},
      {"other key", module, other.sign(module)},
      {"missing signature", module, {}},
      {"empty module", {}, keys.sign(module)},
  };
  for (const auto& c : cases) {
    platform::ModuleStoreResult result = store.store(c.bytes, c.signature);
    EXPECT_FALSE(result.module.has_value()) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
    if (fs::exists(directory)) {
      EXPECT_TRUE(isEmpty(directory)) << c.name;
    }
  }
}

TEST_F(ModuleStoreTest, OpenDirectoryOfOursIsTightenedBeforeUse) {
  fs::create_directories(directory);
  fs::permissions(directory, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  const Bytes module = moduleBytes();
  platform::ModuleStore store(directory, keys.pk);
  ASSERT_TRUE(store.store(module, keys.sign(module)).module.has_value());
  struct stat dir {};
  ASSERT_EQ(::stat(directory.c_str(), &dir), 0);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
}

TEST_F(ModuleStoreTest, SymbolicLinkInPlaceOfTheDirectoryIsRefused) {
  fs::create_directories(root / "elsewhere");
  fs::create_directories(directory.parent_path());
  fs::create_directory_symlink(root / "elsewhere", directory);
  const Bytes module = moduleBytes();
  platform::ModuleStore store(directory, keys.pk);
  platform::ModuleStoreResult result = store.store(module, keys.sign(module));
  EXPECT_FALSE(result.module.has_value());
  EXPECT_TRUE(isEmpty(root / "elsewhere"));
}

TEST_F(ModuleStoreTest, CheckedModuleLoadsFromItsPathAndTheFileGoesWithTheHandle) {
  const Bytes module = readFile(QUARROWIN_TEST_MODULE_PATH);
  ASSERT_FALSE(module.empty());
  platform::ModuleStore store(directory, keys.pk);
  platform::ModuleStoreResult result = store.store(module, keys.sign(module));
  ASSERT_TRUE(result.module.has_value()) << result.error;

  void* handle = ::dlopen(result.module->path().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  using Answer = int (*)();
  auto answer = reinterpret_cast<Answer>(::dlsym(handle, "quarrowin_test_module_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  ::dlclose(handle);

  const std::string path = result.module->path();
  result.module.reset();
  struct stat gone {};
  EXPECT_NE(::stat(path.c_str(), &gone), 0);
}

}  // namespace
