/*
 * Makes and checks signature files: a fixed header with a module's level, version, size and
 * SHA-256 digest, then an Ed25519 signature over that header. signModule() digests the module and
 * leaves the rest to signFields(); checkModuleSignature() reads the header back. It does not see
 * the module, so its caller has to compare size and digest, which ModuleDigester can work out
 * piece by piece.
 */
#include "platform/net/module_signature.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <cstring>
#include <new>

namespace platform {
namespace {

constexpr char kMagic[8] = {'Q', 'W', 'M', 'O', 'D', 'S', 'I', 'G'};
constexpr std::size_t kOldFormBytes = crypto_sign_BYTES;

static_assert(kModuleSignatureFileBytes == kSignedHeaderBytes + crypto_sign_BYTES);

// sodium_init() gives 1 when the library was already set up, so just a negative result is a
// failure. The static keeps the first answer.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Starts at the highest byte, whatever the machine's own order: 2C 01 00 00 gives 0x012C, 300.
std::uint64_t readLittleEndian(const std::uint8_t* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

void writeLittleEndian(std::uint8_t* p, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The offsets here are the ones checkModuleSignature() reads, so the two have to change together.
std::array<std::uint8_t, kSignedHeaderBytes> headerOf(const ModuleSignature& signature) {
  std::array<std::uint8_t, kSignedHeaderBytes> header{};
  std::memcpy(header.data(), kMagic, sizeof kMagic);
  writeLittleEndian(header.data() + 8, kModuleSignatureFormat, 4);
  writeLittleEndian(header.data() + 12, signature.level, 4);
  writeLittleEndian(header.data() + 16, signature.version, 8);
  writeLittleEndian(header.data() + 24, signature.moduleSize, 8);
  std::memcpy(header.data() + 32, signature.digest.data(), kModuleDigestBytes);
  return header;
}

}  // namespace

SignatureCheck checkModuleSignature(std::span<const std::uint8_t> file,
                                    std::span<const std::uint8_t> publicKey) {
  SignatureCheck check;
  // The old form is a bare signature with no magic, so its length alone tells it.
  if (file.size() == kOldFormBytes) {
    check.error =
        "the signature is of the old form, which vouches for the bytes only; sign the module "
        "again with quarrowin-sign, naming its level and version";
    return check;
  }
  // The size is compared first, which keeps memcmp and the fixed offsets below inside the file.
  if (file.size() != kModuleSignatureFileBytes ||
      std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    check.error = "not a module signature";
    return check;
  }
  const std::uint64_t format = readLittleEndian(file.data() + 8, 4);
  if (format != kModuleSignatureFormat) {
    check.error = "module signature of unknown format " + std::to_string(format);
    return check;
  }
  // libsodium takes the key as a bare pointer, so its length has to be checked here.
  if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES) {
    check.error = "no key to check the module signature with";
    return check;
  }
  if (crypto_sign_verify_detached(file.data() + kSignedHeaderBytes, file.data(), kSignedHeaderBytes,
                                  publicKey.data()) != 0) {
    check.error = "module signature does not match";
    return check;
  }
  // The fields are handed out only once the signature has matched; the error returns above leave
  // check.signature unset.
  ModuleSignature signature;
  signature.level = static_cast<std::uint32_t>(readLittleEndian(file.data() + 12, 4));
  signature.version = readLittleEndian(file.data() + 16, 8);
  signature.moduleSize = readLittleEndian(file.data() + 24, 8);
  std::memcpy(signature.digest.data(), file.data() + 32, kModuleDigestBytes);
  check.signature = signature;
  return check;
}

ModuleDigester::ModuleDigester() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr) throw std::bad_alloc();
  EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context_), EVP_sha256(), nullptr);
}

ModuleDigester::~ModuleDigester() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

void ModuleDigester::add(std::span<const std::uint8_t> bytes) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size());
}

// Closes the digest, so a digester gives one result and takes no bytes after it.
ModuleDigest ModuleDigester::finish() {
  ModuleDigest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_), digest.data(), &length);
  return digest;
}

ModuleDigest moduleDigest(std::span<const std::uint8_t> module) {
  ModuleDigester digester;
  digester.add(module);
  return digester.finish();
}

std::vector<std::uint8_t> signModule(std::span<const std::uint8_t> module, std::uint32_t level,
                                     std::uint64_t version,
                                     std::span<const std::uint8_t> secretKey) {
  return signFields({level, version, module.size(), moduleDigest(module)}, secretKey);
}

std::vector<std::uint8_t> signFields(const ModuleSignature& signature,
                                     std::span<const std::uint8_t> secretKey) {
  // An empty result means that nothing was signed.
  if (!sodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
  const auto header = headerOf(signature);
  std::vector<std::uint8_t> file(header.begin(), header.end());
  file.resize(kModuleSignatureFileBytes);
  // No length is asked for, as it is fixed; the resize above made the room.
  crypto_sign_detached(file.data() + kSignedHeaderBytes, nullptr, header.data(), header.size(),
                       secretKey.data());
  return file;
}

}  // namespace platform
