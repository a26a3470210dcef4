#pragma once

// The signature file of a downloaded level module ("Game<N>.so.sig"): a small header that
// names the level, the module's version, its size and its SHA-256 digest, signed as a
// whole with Ed25519. The signature vouches for the level number and the version as well
// as for the bytes, so a signed module cannot be served as another level; and it can be
// checked before the module's first byte has arrived, while the digest is taken as the
// bytes come in.
//
//   offset  size  field (integers little-endian)
//        0     8  "QWMODSIG"
//        8     4  format, 2
//       12     4  level number
//       16     8  module version (the maintainer raises it with each signed build)
//       24     8  module size in bytes
//       32    32  SHA-256 of the module's bytes
//       64    64  Ed25519 signature of bytes 0 to 63
//
// The first form, a bare Ed25519 signature of the module's bytes (64 bytes), is refused.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::size_t kModuleDigestBytes = 32;
inline constexpr std::size_t kSignedHeaderBytes = 64;
inline constexpr std::size_t kModuleSignatureFileBytes = kSignedHeaderBytes + 64;
inline constexpr std::uint32_t kModuleSignatureFormat = 2;

using ModuleDigest = std::array<std::uint8_t, kModuleDigestBytes>;

struct ModuleSignature {
  std::uint32_t level = 0;
  std::uint64_t version = 0;
  std::uint64_t moduleSize = 0;
  ModuleDigest digest{};

  bool operator==(const ModuleSignature&) const = default;
};

struct SignatureCheck {
  std::optional<ModuleSignature> signature;  // set only when the header's signature holds
  std::string error;                         // why not, otherwise
};

// Reads a signature file and checks its signature under the public key (32 bytes). The
// header's fields are trusted only when this returns them.
SignatureCheck checkModuleSignature(std::span<const std::uint8_t> file,
                                    std::span<const std::uint8_t> publicKey);

// The digest the header carries, taken in pieces (SHA-256, which processors compute in
// hardware: it keeps up with a download on one core).
class ModuleDigester {
 public:
  ModuleDigester();
  ~ModuleDigester();
  ModuleDigester(const ModuleDigester&) = delete;
  ModuleDigester& operator=(const ModuleDigester&) = delete;
  void add(std::span<const std::uint8_t> bytes);
  ModuleDigest finish();

 private:
  void* context_;  // EVP_MD_CTX*, kept out of the header
};

ModuleDigest moduleDigest(std::span<const std::uint8_t> module);

// A signature file for the module under the secret key (64 bytes, libsodium's form), or
// for the fields it names. Empty for a key of another size. For the signing tool and
// tests; the game never signs.
std::vector<std::uint8_t> signModule(std::span<const std::uint8_t> module, std::uint32_t level,
                                     std::uint64_t version,
                                     std::span<const std::uint8_t> secretKey);
std::vector<std::uint8_t> signFields(const ModuleSignature& signature,
                                     std::span<const std::uint8_t> secretKey);

}  // namespace platform
