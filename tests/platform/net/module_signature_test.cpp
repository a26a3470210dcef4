/*
 * Checks the small file that signModule writes and checkModuleSignature reads back, which binds a
 * level, a version, a module size and a digest under one signature. Each test signs a tiny module
 * with fresh keys, then either compares the fields or spoils something and expects a refusal with
 * a reason. The check never sees the module itself, so a caller still has to compare size and
 * digest with the bytes it holds.
 */
#include "platform/net/module_signature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Keys {
  std::uint8_t pk[crypto_sign_PUBLICKEYBYTES];
  std::uint8_t sk[crypto_sign_SECRETKEYBYTES];
  Keys() {
    // sodium_init has to run before keys are made. It returns 1 when the library is already set
    // up, so only a negative result is a failure.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk, sk);
  }
};

const Bytes kModule = {0x7f, 'E', 'L', 'F', 1, 2, 3, 4, 5, 6, 7, 8};

TEST(ModuleSignature, NamesTheLevelVersionSizeAndDigestItWasMadeFor) {
  Keys keys;
  // The eight bytes of the version all differ, so a swapped byte order or a cut to 32 bits would
  // show.
  const Bytes file = platform::signModule(kModule, 23, 0x0102030405060708ull, keys.sk);
  ASSERT_EQ(file.size(), platform::kModuleSignatureFileBytes);
  const platform::SignatureCheck check = platform::checkModuleSignature(file, keys.pk);
  ASSERT_TRUE(check.signature) << check.error;
  EXPECT_EQ(check.signature->level, 23u);
  EXPECT_EQ(check.signature->version, 0x0102030405060708ull);
  EXPECT_EQ(check.signature->moduleSize, kModule.size());
  EXPECT_EQ(check.signature->digest, platform::moduleDigest(kModule));

  // Pieces of 5 and 7 bytes must give the same digest as the whole module in one go.
  platform::ModuleDigester pieces;
  pieces.add(std::span(kModule.data(), 5));
  pieces.add(std::span(kModule.data() + 5, kModule.size() - 5));
  EXPECT_EQ(pieces.finish(), check.signature->digest);
}

// The signature covers every byte of the header: no field can be changed under it.
TEST(ModuleSignature, EveryChangedByteIsRefused) {
  Keys keys;
  const Bytes file = platform::signModule(kModule, 2, 5, keys.sk);
  // The loop runs over the whole file, so the signature's own bytes are flipped in turn as well as
  // the header's.
  for (std::size_t i = 0; i < file.size(); ++i) {
    Bytes changed = file;
    changed[i] ^= 0x01;
    const platform::SignatureCheck check = platform::checkModuleSignature(changed, keys.pk);
    EXPECT_FALSE(check.signature) << "byte " << i;
    EXPECT_FALSE(check.error.empty()) << "byte " << i;
  }
}

TEST(ModuleSignature, OtherFilesAreRefusedWithTheirReason) {
  Keys keys;
  Keys other;
  const Bytes good = platform::signModule(kModule, 2, 5, keys.sk);
  // The old form is a bare signature over the module, with no header to name a level or version.
  Bytes oldForm(crypto_sign_BYTES);
  crypto_sign_detached(oldForm.data(), nullptr, kModule.data(), kModule.size(), keys.sk);
  Bytes laterFormat = good;
  // Byte 8 holds the format number. The signature is not renewed, yet the error expected is the
  // unknown format, so the format is judged before the signature.
  laterFormat[8] = 3;
  Bytes longer = good;
  longer.push_back(0);

  const struct {
    const char* name;
    Bytes file;
    const std::uint8_t* key;
    const char* error;
  } cases[] = {
      {"old form", oldForm, keys.pk, "old form"},
      {"empty", {}, keys.pk, "not a module signature"},
      {"one byte more", longer, keys.pk, "not a module signature"},
      {"later format", laterFormat, keys.pk, "unknown format 3"},
      {"another key", good, other.pk, "does not match"},
  };
  for (const auto& c : cases) {
    const platform::SignatureCheck check =
        platform::checkModuleSignature(c.file, std::span(c.key, crypto_sign_PUBLICKEYBYTES));
    EXPECT_FALSE(check.signature) << c.name;
    EXPECT_NE(check.error.find(c.error), std::string::npos) << c.name << ": " << check.error;
  }
  // Keys of the wrong length, 31 bytes for the public one and 32 for the secret one, must be
  // turned down by their size.
  EXPECT_FALSE(platform::checkModuleSignature(good, std::span(keys.pk, 31)).signature);
  EXPECT_TRUE(platform::signModule(kModule, 2, 5, std::span(keys.sk, 32)).empty());
}

}  // namespace
