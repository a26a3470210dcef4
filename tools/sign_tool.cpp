// quarrowin-sign keygen PUBLIC_FILE SECRET_FILE
// quarrowin-sign sign SECRET_FILE MODULE_FILE LEVEL VERSION   (writes MODULE_FILE.sig)
// quarrowin-sign verify PUBLIC_FILE MODULE_FILE [SIGNATURE_FILE]
//
// Keys are hex text. The public key is what the game's settings carry; the secret key
// never leaves the maintainer's machine and is written readable by its owner only.
// A signature names the module's level number and its version: the game loads it only
// as that level, and never once a newer version of the level has run. Raise the version
// with every build that is signed.

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/module_signature.h"
#include "platform/net/module_verifier.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Makes key pairs, signs level modules and checks those signatures, with main choosing one command
// by its name and argument count. keygen writes the hex files that sign and verify read back, and
// sign writes the signature file that verify looks for by default. Both sign and verify run the
// same two steps, checkModuleSignature for the signature itself and mismatch for the module's
// bytes. Exit code 1 is kept for a signature that does not hold; usage and file or key errors give
// 2.
int usage() {
  std::fputs(
      "usage: quarrowin-sign keygen PUBLIC_FILE SECRET_FILE\n"
      "       quarrowin-sign sign SECRET_FILE MODULE_FILE LEVEL VERSION\n"
      "       quarrowin-sign verify PUBLIC_FILE MODULE_FILE [SIGNATURE_FILE]\n",
      stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "quarrowin-sign: %s\n", message.c_str());
  return 2;
}

// An empty file gives an empty vector, not nullopt, so callers that need content test for that
// themselves.
std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Creates the file; refuses to replace an existing one so that no key is lost by mistake.
bool writeNewFile(const std::string& path, std::string_view text, mode_t mode) {
  // The mode is given at creation, so a secret file is at no moment readable by more users than
  // its final mode allows.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The call stands before && ok so that it runs even after a failed write; the close below is
  // ordered the same way, which keeps the descriptor from leaking. A short write counts as
  // failure.
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

// Writes beside the target and renames over it, so a reader sees either the old file or the whole
// new one, and a failed write leaves the old one alone. The inner block closes the stream before
// the rename.
bool replaceFile(const std::string& path, const Bytes& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string toHex(const std::uint8_t* data, std::size_t size) {
  // sodium_bin2hex also writes a closing NUL: 32 bytes need 65 characters here, and pop_back
  // leaves the 64 digits.
  std::string hex(2 * size + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.pop_back();
  return hex;
}

int keygen(const std::string& publicFile, const std::string& secretFile) {
  std::uint8_t pk[crypto_sign_PUBLICKEYBYTES];
  std::uint8_t sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_keypair(pk, sk);
  std::string secretHex = toHex(sk, sizeof sk) + "\n";
  sodium_memzero(sk, sizeof sk);
  // The secret file comes first, and is removed again if the public one cannot be created, so no
  // half pair stays behind.
  const bool secretOk = writeNewFile(secretFile, secretHex, 0600);
  // Wiped before the result is looked at, so the failure path leaves no copy in this buffer
  // either.
  sodium_memzero(secretHex.data(), secretHex.size());
  if (!secretOk) return fail("cannot create " + secretFile + " (does it exist already?)");
  if (!writeNewFile(publicFile, toHex(pk, sizeof pk) + "\n", 0644)) {
    ::unlink(secretFile.c_str());
    return fail("cannot create " + publicFile + " (does it exist already?)");
  }
  std::printf("public key %s\n", toHex(pk, sizeof pk).c_str());
  return 0;
}

// Accepts a text only if all of it is the number: "12x" stops at the x and gives nullopt, as do
// "-1" for an unsigned type and 4294967296 for a 32-bit one.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text) {
  Number value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The module's size and digest against what the signature names; empty when they agree.
std::string mismatch(const platform::ModuleSignature& signature, const Bytes& module) {
  // Sizes go first so that a truncated or grown module is reported with both byte counts.
  if (signature.moduleSize != module.size())
    return "the module is " + std::to_string(module.size()) + " bytes, signed for " +
           std::to_string(signature.moduleSize);
  if (platform::moduleDigest(module) != signature.digest) return "the module's bytes differ";
  return {};
}

int sign(const std::string& secretFile, const std::string& moduleFile, const std::string& level,
         const std::string& version) {
  const std::optional<std::uint32_t> levelNumber = parseNumber<std::uint32_t>(level);
  // Level 0 is refused, while version 0 is accepted below.
  if (!levelNumber || *levelNumber == 0) return fail("level must be a positive number: " + level);
  const std::optional<std::uint64_t> versionNumber = parseNumber<std::uint64_t>(version);
  if (!versionNumber) return fail("version must be a number: " + version);
  std::optional<Bytes> secretText = readFile(secretFile);
  if (!secretText) return fail("cannot read " + secretFile);
  std::uint8_t sk[crypto_sign_SECRETKEYBYTES];
  std::size_t length = 0;
  // The ignored characters let the newline that keygen appends pass. With no end pointer given,
  // other leftover text is an error, and the length test catches a key that is too short.
  const int parsed =
      sodium_hex2bin(sk, sizeof sk, reinterpret_cast<const char*>(secretText->data()),
                     secretText->size(), " \r\n\t", &length, nullptr);
  sodium_memzero(secretText->data(), secretText->size());
  if (parsed != 0 || length != sizeof sk) {
    sodium_memzero(sk, sizeof sk);
    return fail(secretFile + " does not hold a secret key");
  }
  // From here until the wipe after signing, sk holds the secret key, so every early return has to
  // clear it first.
  std::optional<Bytes> module = readFile(moduleFile);
  if (!module) {
    sodium_memzero(sk, sizeof sk);
    return fail("cannot read " + moduleFile);
  }
  if (module->empty()) {
    sodium_memzero(sk, sizeof sk);
    return fail(moduleFile + " is empty");
  }
  const Bytes signature = platform::signModule(*module, *levelNumber, *versionNumber, sk);
  platform::PublicKey pk{};
  // The public half is derived from the secret key, so signing needs no public key file.
  crypto_sign_ed25519_sk_to_pk(pk.data(), sk);
  sodium_memzero(sk, sizeof sk);
  // The fresh signature goes through the same checks as in verify before anything is written, so a
  // failure here leaves an existing .sig file as it was.
  const platform::SignatureCheck check = platform::checkModuleSignature(signature, pk);
  if (!check.signature || !mismatch(*check.signature, *module).empty())
    return fail("signature check failed");
  const std::string signatureFile = moduleFile + ".sig";
  if (!replaceFile(signatureFile, signature)) return fail("cannot write " + signatureFile);
  std::printf("signed %s as level %u version %llu for public key %s\n", moduleFile.c_str(),
              *levelNumber, static_cast<unsigned long long>(*versionNumber),
              toHex(pk.data(), pk.size()).c_str());
  return 0;
}

int verify(const std::string& publicFile, const std::string& moduleFile,
           const std::string& signatureFile) {
  std::optional<Bytes> publicText = readFile(publicFile);
  if (!publicText) return fail("cannot read " + publicFile);
  const std::optional<platform::PublicKey> pk = platform::parsePublicKey(
      std::string_view(reinterpret_cast<const char*>(publicText->data()), publicText->size()));
  if (!pk) return fail(publicFile + " does not hold a public key");
  std::optional<Bytes> module = readFile(moduleFile);
  if (!module) return fail("cannot read " + moduleFile);
  std::optional<Bytes> signature = readFile(signatureFile);
  if (!signature) return fail("cannot read " + signatureFile);
  const platform::SignatureCheck check = platform::checkModuleSignature(*signature, *pk);
  // An empty text means the signature holds. The success message below reads check.signature, so a
  // failed check must come with a non-empty error.
  const std::string why = check.signature ? mismatch(*check.signature, *module) : check.error;
  if (!why.empty()) {
    std::printf("BAD signature: %s: %s\n", moduleFile.c_str(), why.c_str());
    return 1;
  }
  std::printf("good signature: %s, level %u version %llu\n", moduleFile.c_str(),
              check.signature->level, static_cast<unsigned long long>(check.signature->version));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to run before any other libsodium call. It returns 1 when the library is already
  // initialised, so only a negative result is a failure.
  if (sodium_init() < 0) return fail("libsodium unavailable");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "keygen") return keygen(args[1], args[2]);
  if (args.size() == 5 && args[0] == "sign") return sign(args[1], args[2], args[3], args[4]);
  // Catches a sign command that stops after the module file and names what is lacking, instead of
  // printing the general usage.
  if (args.size() == 3 && args[0] == "sign")
    return fail("sign needs the module's level number and version after the module file");
  if ((args.size() == 3 || args.size() == 4) && args[0] == "verify") {
    return verify(args[1], args[2], args.size() == 4 ? args[3] : args[2] + ".sig");
  }
  return usage();
}
