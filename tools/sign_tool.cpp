// quarrowin-sign keygen PUBLIC_FILE SECRET_FILE
// quarrowin-sign sign SECRET_FILE MODULE_FILE            (writes MODULE_FILE.sig)
// quarrowin-sign verify PUBLIC_FILE MODULE_FILE [SIGNATURE_FILE]
//
// Keys are hex text. The public key is what the game's settings carry; the secret key
// never leaves the maintainer's machine and is written readable by its owner only.

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/module_verifier.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int usage() {
  std::fputs(
      "usage: quarrowin-sign keygen PUBLIC_FILE SECRET_FILE\n"
      "       quarrowin-sign sign SECRET_FILE MODULE_FILE\n"
      "       quarrowin-sign verify PUBLIC_FILE MODULE_FILE [SIGNATURE_FILE]\n",
      stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "quarrowin-sign: %s\n", message.c_str());
  return 2;
}

std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Creates the file; refuses to replace an existing one so that no key is lost by mistake.
bool writeNewFile(const std::string& path, std::string_view text, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}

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
  const bool secretOk = writeNewFile(secretFile, secretHex, 0600);
  sodium_memzero(secretHex.data(), secretHex.size());
  if (!secretOk) return fail("cannot create " + secretFile + " (does it exist already?)");
  if (!writeNewFile(publicFile, toHex(pk, sizeof pk) + "\n", 0644)) {
    ::unlink(secretFile.c_str());
    return fail("cannot create " + publicFile + " (does it exist already?)");
  }
  std::printf("public key %s\n", toHex(pk, sizeof pk).c_str());
  return 0;
}

int sign(const std::string& secretFile, const std::string& moduleFile) {
  std::optional<Bytes> secretText = readFile(secretFile);
  if (!secretText) return fail("cannot read " + secretFile);
  std::uint8_t sk[crypto_sign_SECRETKEYBYTES];
  std::size_t length = 0;
  const int parsed =
      sodium_hex2bin(sk, sizeof sk, reinterpret_cast<const char*>(secretText->data()),
                     secretText->size(), " \r\n\t", &length, nullptr);
  sodium_memzero(secretText->data(), secretText->size());
  if (parsed != 0 || length != sizeof sk) {
    sodium_memzero(sk, sizeof sk);
    return fail(secretFile + " does not hold a secret key");
  }
  std::optional<Bytes> module = readFile(moduleFile);
  if (!module) {
    sodium_memzero(sk, sizeof sk);
    return fail("cannot read " + moduleFile);
  }
  Bytes signature(crypto_sign_BYTES);
  crypto_sign_detached(signature.data(), nullptr, module->data(), module->size(), sk);
  platform::PublicKey pk{};
  crypto_sign_ed25519_sk_to_pk(pk.data(), sk);
  sodium_memzero(sk, sizeof sk);
  if (!platform::verifyDetached(*module, signature, pk)) return fail("signature check failed");
  const std::string signatureFile = moduleFile + ".sig";
  if (!replaceFile(signatureFile, signature)) return fail("cannot write " + signatureFile);
  std::printf("signed %s for public key %s\n", moduleFile.c_str(),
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
  if (!platform::verifyDetached(*module, *signature, *pk)) {
    std::printf("BAD signature: %s\n", moduleFile.c_str());
    return 1;
  }
  std::printf("good signature: %s\n", moduleFile.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return fail("libsodium unavailable");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "keygen") return keygen(args[1], args[2]);
  if (args.size() == 3 && args[0] == "sign") return sign(args[1], args[2]);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "verify") {
    return verify(args[1], args[2], args.size() == 4 ? args[3] : args[2] + ".sig");
  }
  return usage();
}
