/*
 * Follows a module from signed bytes to something the loader can open: the bare signature check,
 * the parsing of public keys, and the store that writes checked bytes into a nameless file and
 * hands it out by descriptor. The store tests share a fixture with a fresh temporary root and key
 * pair for each test. A refusal is mostly checked from two sides, the reason given and the
 * directory left empty. The final test goes all the way through dlopen and shows that the file's
 * path ends with its handle.
 */
#include "platform/net/module_verifier.h"

#include "platform/net/fetcher.h"
#include "platform/net/module_signature.h"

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
    // A result of 1 means an earlier KeyPair already set the library up, which is as good as 0.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk.data(), sk);
  }
  // A bare Ed25519 signature: the first form of a module signature.
  Bytes sign(const Bytes& message) const {
    Bytes signature(crypto_sign_BYTES);
    // The length output is left null because a detached signature has the fixed size
    // crypto_sign_BYTES.
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), sk);
    return signature;
  }
  Bytes signModule(const Bytes& module, std::uint32_t level = 7, std::uint64_t version = 1) const {
    return platform::signModule(module, level, version, sk);
  }
};

// Byte i is i * 31 + 7 cut to eight bits: 7, 38, 69 and so on. Neighbours differ, so a shifted or
// lost byte shows, and the content is the same on each call.
Bytes moduleBytes(std::size_t size = 4096) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return bytes;
}

// A file that cannot be opened gives an empty result and no error, so a caller that needs content
// has to check for it.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct SignatureCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each changes
  // the test's own copies in place.
  void (*spoil)(Bytes& module, Bytes& signature, platform::PublicKey& key);
  bool verifies;
};

void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, OnlyTheSignedBytesUnderTheRightKeyPass) {
  KeyPair keys;
  Bytes module = moduleBytes();
  // Signing comes before spoil. The other way round, a tampered module would be signed as it
  // stands and would verify.
  Bytes signature = keys.sign(module);
  platform::PublicKey key = keys.pk;
  GetParam().spoil(module, signature, key);
  EXPECT_EQ(platform::verifyDetached(module, signature, key), GetParam().verifies);
}

// libsodium's detached check takes no signature length and reads 64 bytes, so the missing and the
// 63-byte signature must be refused by size beforehand. AppendedByte shows that the signature
// covers the length of the module and not just its first bytes.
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
  // Two digits per byte and a closing null make 65 characters; the base64 macro below counts its
  // null too.
  char hex[2 * platform::kPublicKeyBytes + 1];
  sodium_bin2hex(hex, sizeof hex, keys.pk.data(), keys.pk.size());
  char b64[sodium_base64_ENCODED_LEN(platform::kPublicKeyBytes, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, keys.pk.data(), keys.pk.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  std::string upper = hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  EXPECT_EQ(platform::parsePublicKeyHex(hex), keys.pk);
  EXPECT_EQ(platform::parsePublicKeyHex(upper), keys.pk);
  // Blanks around the key are accepted, as a key read from a file may end in a newline; a blank
  // inside it is refused below.
  EXPECT_EQ(platform::parsePublicKeyHex(std::string("  ") + hex + "\n"), keys.pk);
  EXPECT_EQ(platform::parsePublicKeyBase64(b64), keys.pk);
  EXPECT_EQ(platform::parsePublicKey(hex), keys.pk);
  EXPECT_EQ(platform::parsePublicKey(b64), keys.pk);

  const std::string h = hex;
  // In order: nothing, 62 digits, 66 digits, 64 characters with one that is no hex digit, 64
  // characters with a blank inside, and base64 that is four characters short.
  for (const std::string& bad :
       {std::string(), h.substr(2), h + "00", h.substr(1) + "g",
        h.substr(0, 30) + " " + h.substr(31), std::string(b64).substr(4)}) {
    EXPECT_FALSE(platform::parsePublicKey(bad).has_value()) << bad;
  }
  // Hex digits are all valid base64 characters, but 64 of them decode to 48 bytes, so only the
  // length tells that this is no key.
  EXPECT_FALSE(platform::parsePublicKeyBase64(hex).has_value());
}

class ModuleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quarrowin-store-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so pattern holds the real path
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Neither level is created here: the store has to make both by itself.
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
  platform::ModuleStoreResult result = store.store(module, keys.signModule(module));
  ASSERT_TRUE(result.module.has_value()) << result.error;

  const platform::VerifiedModule& m = *result.module;
  // This path leads through the open descriptor, so it works only in this process and only while
  // the module object keeps the descriptor open.
  EXPECT_EQ(m.path(), "/proc/self/fd/" + std::to_string(m.fd()));
  // Opening the path gives a file position of its own, so the read starts at the first byte
  // wherever the store's writing left the descriptor.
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
  Bytes longer = module;
  longer.push_back(0);
  Bytes otherLevel = keys.signModule(module);
  otherLevel[12] ^= 1;  // the level number, under the same signature
  platform::ModuleStore store(directory, keys.pk);

  // Some cases fail in the signature file and others in the module held against it. "tampered"
  // keeps its 4096 bytes, so only the digest can give it away, while the modules of 4097 and 4095
  // bytes are caught by size. The empty module is properly signed for 0 bytes and is still
  // refused.
  const struct {
    const char* name;
    Bytes bytes;
    Bytes signature;
    const char* error;
  } cases[] = {
      {"tampered", tampered, keys.signModule(module), "does not match its signature"},
      {"other key", module, other.signModule(module), "signature does not match"},
      {"level changed in the signature", module, otherLevel, "signature does not match"},
      {"old form", module, keys.sign(module), "old form"},
      {"missing signature", module, {}, "not a module signature"},
      {"longer than signed", longer, keys.signModule(module), "signed for 4096"},
      {"shorter than signed", Bytes(module.begin(), module.end() - 1), keys.signModule(module),
       "signed for 4096"},
      {"empty module", {}, keys.signModule({}), "empty"},
  };
  for (const auto& c : cases) {
    platform::ModuleStoreResult result = store.store(c.bytes, c.signature);
    EXPECT_FALSE(result.module.has_value()) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
    // A refusal may come before the directory is made, and is_empty throws for a path that does
    // not exist.
    if (fs::exists(directory)) {
      EXPECT_TRUE(isEmpty(directory)) << c.name;
    }
  }
}

// The bytes as a download brings them: in pieces of any size, the digest taken while they
// come, the signature known before the first piece or only once some have come. Too many
// bytes are refused at once, too few at the end.
TEST_F(ModuleStoreTest, ReceiverTakesTheModuleInPiecesAndChecksItAtTheEnd) {
  // The size is no multiple of the smaller pieces, so the last piece is short: 579 bytes after 61
  // pieces of 16384, and 4 bytes after 1287 pieces of 777. A piece of 1 << 20 takes the module
  // whole.
  const Bytes module = moduleBytes(1'000'003);
  const platform::SignatureCheck check =
      platform::checkModuleSignature(keys.signModule(module, 9, 4), keys.pk);
  ASSERT_TRUE(check.signature) << check.error;
  const platform::ModuleSignature& signature = *check.signature;
  platform::ModuleStore store(directory, keys.pk);
  std::string error;

  for (std::size_t pieceSize : {std::size_t{1} << 20, std::size_t{16384}, std::size_t{777}}) {
    for (std::size_t signedAt : {std::size_t{0}, module.size() / 2, module.size()}) {
      SCOPED_TRACE(testing::Message() << pieceSize << " " << signedAt);
      auto receiver = store.receive(platform::kModuleBodyLimit, error);
      ASSERT_TRUE(receiver) << error;
      for (std::size_t at = 0; at < module.size(); at += pieceSize) {
        // The signature is handed over once, before the first piece that starts at or after
        // signedAt. No piece starts at the module's end, so that case is left to the check after
        // the loop, as is the halfway case when a single piece holds everything.
        if (at >= signedAt && !receiver->signature()) {
          ASSERT_TRUE(receiver->expect(signature));
        }
        const std::size_t n = std::min(pieceSize, module.size() - at);
        ASSERT_TRUE(receiver->add(std::span(module.data() + at, n))) << receiver->error();
      }
      if (!receiver->signature()) {
        ASSERT_TRUE(receiver->expect(signature));
      }
      platform::ModuleStoreResult result = receiver->finish();
      ASSERT_TRUE(result.module) << result.error;
      EXPECT_EQ(readFile(result.module->path()), module);
    }
  }

  auto tooMany = store.receive(platform::kModuleBodyLimit, error);
  ASSERT_TRUE(tooMany && tooMany->expect(signature));
  ASSERT_TRUE(tooMany->add(module));
  // With the signature known, the first byte beyond the signed size is refused on arrival, and
  // finish must then give no module.
  EXPECT_FALSE(tooMany->add(Bytes{0}));
  EXPECT_NE(tooMany->error().find("over 1000003 bytes, signed for 1000003"), std::string::npos)
      << tooMany->error();
  EXPECT_FALSE(tooMany->finish().module);

  auto tooManyBeforeSigning = store.receive(platform::kModuleBodyLimit, error);
  ASSERT_TRUE(tooManyBeforeSigning && tooManyBeforeSigning->add(module));
  // Without a signature only the overall limit applies, so the extra byte is taken; expect refuses
  // later because more has come than was signed for.
  ASSERT_TRUE(tooManyBeforeSigning->add(Bytes{0}));
  EXPECT_FALSE(tooManyBeforeSigning->expect(signature));
  EXPECT_NE(tooManyBeforeSigning->error().find("signed for 1000003"), std::string::npos);

  auto tooFew = store.receive(platform::kModuleBodyLimit, error);
  ASSERT_TRUE(tooFew && tooFew->expect(signature));
  // A missing byte could still be on its way, so add accepts this and only finish can tell that
  // the module is short.
  ASSERT_TRUE(tooFew->add(std::span(module.data(), module.size() - 1)));
  EXPECT_NE(tooFew->finish().error.find("signed for 1000003"), std::string::npos);

  auto unsigned_ = store.receive(platform::kModuleBodyLimit, error);
  ASSERT_TRUE(unsigned_ && unsigned_->add(module));
  EXPECT_NE(unsigned_->finish().error.find("without its signature"), std::string::npos);

  // A limit one byte below the module's size stops it on either path: in add by the bytes
  // received, or in expect by the signed size, before any byte has come.
  auto overLimit = store.receive(module.size() - 1, error);
  ASSERT_TRUE(overLimit);
  EXPECT_FALSE(overLimit->add(module));
  EXPECT_NE(overLimit->error().find("more than a module may have"), std::string::npos);
  auto signedOverLimit = store.receive(module.size() - 1, error);
  ASSERT_TRUE(signedOverLimit);
  EXPECT_FALSE(signedOverLimit->expect(signature));
  EXPECT_NE(signedOverLimit->error().find("more than a module may have"), std::string::npos);

  auto abandoned = store.receive(platform::kModuleBodyLimit, error);
  ASSERT_TRUE(abandoned && abandoned->add(std::span(module.data(), 5000)));
  // Dropping a receiver without finish is how a broken download ends, and the 5000 bytes already
  // taken must leave no file behind.
  abandoned.reset();
  EXPECT_TRUE(isEmpty(directory));
}

TEST_F(ModuleStoreTest, OpenDirectoryOfOursIsTightenedBeforeUse) {
  fs::create_directories(directory);
  // The directory starts at mode 0777, so finding it already there is not enough: the store has to
  // bring it down to 0700.
  fs::permissions(directory, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  const Bytes module = moduleBytes();
  platform::ModuleStore store(directory, keys.pk);
  ASSERT_TRUE(store.store(module, keys.signModule(module)).module.has_value());
  struct stat dir {};
  ASSERT_EQ(::stat(directory.c_str(), &dir), 0);
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
}

TEST_F(ModuleStoreTest, SymbolicLinkInPlaceOfTheDirectoryIsRefused) {
  fs::create_directories(root / "elsewhere");
  // Only the parent is made, which leaves the last name free for the link.
  fs::create_directories(directory.parent_path());
  fs::create_directory_symlink(root / "elsewhere", directory);
  const Bytes module = moduleBytes();
  platform::ModuleStore store(directory, keys.pk);
  platform::ModuleStoreResult result = store.store(module, keys.signModule(module));
  EXPECT_FALSE(result.module.has_value());
  // A store that followed the link would have worked in this directory, so it is looked at as well
  // as the result.
  EXPECT_TRUE(isEmpty(root / "elsewhere"));
}

TEST_F(ModuleStoreTest, CheckedModuleLoadsFromItsPathAndTheFileGoesWithTheHandle) {
  // dlopen needs a real shared object, which the byte pattern of moduleBytes is not, so a built
  // test module is read here.
  const Bytes module = readFile(QUARROWIN_TEST_MODULE_PATH);
  ASSERT_FALSE(module.empty());
  platform::ModuleStore store(directory, keys.pk);
  platform::ModuleStoreResult result = store.store(module, keys.signModule(module));
  ASSERT_TRUE(result.module.has_value()) << result.error;

  // The result must still hold its module at this point, as the path stops working once the
  // descriptor is closed.
  void* handle = ::dlopen(result.module->path().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  using Answer = int (*)();
  auto answer = reinterpret_cast<Answer>(::dlsym(handle, "quarrowin_test_module_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  ::dlclose(handle);

  // The path is copied first because reset destroys the module that gives it. With the descriptor
  // closed and no other name for the file, stat has to fail.
  const std::string path = result.module->path();
  result.module.reset();
  struct stat gone {};
  EXPECT_NE(::stat(path.c_str(), &gone), 0);
}

}  // namespace
