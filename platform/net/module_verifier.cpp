#include "platform/net/module_verifier.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {
namespace {

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string_view trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes a descriptor on every early return.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opens the private directory, making it when absent. Refuses a directory that is not
// ours or is a symbolic link; tightens our own to 0700.
int openPrivateDirectory(const std::filesystem::path& directory, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(directory.parent_path(), ec);
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    error = errnoText("cannot make module directory");
    return -1;
  }
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = errnoText("cannot open module directory");
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    error = "module directory is not a directory of this user";
    ::close(fd);
    return -1;
  }
  if ((info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0) {
    error = errnoText("cannot restrict module directory");
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool verifyDetached(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                    std::span<const std::uint8_t> publicKey) {
  if (!sodiumReady()) return false;
  if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES) {
    return false;
  }
  return crypto_sign_verify_detached(signature.data(), bytes.data(), bytes.size(),
                                     publicKey.data()) == 0;
}

std::optional<PublicKey> parsePublicKeyHex(std::string_view text) {
  text = trimmed(text);
  if (!sodiumReady() || text.size() != 2 * kPublicKeyBytes) return std::nullopt;
  PublicKey key{};
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end) !=
          0 ||
      length != key.size() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return key;
}

std::optional<PublicKey> parsePublicKeyBase64(std::string_view text) {
  text = trimmed(text);
  if (!sodiumReady() || text.empty()) return std::nullopt;
  PublicKey key{};
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != key.size() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return key;
}

std::optional<PublicKey> parsePublicKey(std::string_view text) {
  if (auto key = parsePublicKeyHex(text)) return key;
  return parsePublicKeyBase64(text);
}

VerifiedModule::VerifiedModule(int fd, std::size_t size)
    : fd_(fd), size_(size), path_("/proc/self/fd/" + std::to_string(fd)) {}

VerifiedModule::VerifiedModule(VerifiedModule&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      path_(std::exchange(other.path_, {})) {}

VerifiedModule& VerifiedModule::operator=(VerifiedModule&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

VerifiedModule::~VerifiedModule() {
  if (fd_ >= 0) ::close(fd_);
}

ModuleStore::ModuleStore(std::filesystem::path directory, PublicKey publicKey)
    : directory_(std::move(directory)), publicKey_(publicKey) {}

ModuleStoreResult ModuleStore::store(std::span<const std::uint8_t> moduleBytes,
                                     std::span<const std::uint8_t> signature) const {
  ModuleStoreResult result;
  if (signature.size() != kSignatureBytes) {
    result.error = "module signature missing or malformed";
    return result;
  }
  if (moduleBytes.empty()) {
    result.error = "module is empty";
    return result;
  }
  if (!sodiumReady()) {
    result.error = "crypto library unavailable";
    return result;
  }
  FdGuard dir(openPrivateDirectory(directory_, result.error));
  if (dir.get() < 0) return result;

  // A fresh name that nobody can have prepared (O_EXCL, no links followed).
  int fd = -1;
  std::string name;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    std::uint8_t random[12];
    randombytes_buf(random, sizeof random);
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    name = std::string("module-") + hex + ".so";
    fd =
        ::openat(dir.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    result.error = errnoText("cannot create module file");
    return result;
  }
  FdGuard file(fd);
  // The name goes at once: from here on the file is reachable only through our descriptor,
  // so nothing can swap or rewrite it between the check and the load, and a failed or
  // abandoned module leaves nothing behind.
  ::unlinkat(dir.get(), name.c_str(), 0);

  if (!writeAll(file.get(), moduleBytes)) {
    result.error = errnoText("cannot write module file");
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 ||
      static_cast<std::uint64_t>(info.st_size) != moduleBytes.size()) {
    result.error = "module file has the wrong size after writing";
    return result;
  }

  // Check what the file holds, not what we meant to write: these are the bytes the loader
  // gets. Mapped rather than copied, so a large module costs no second buffer.
  void* mapped = ::mmap(nullptr, moduleBytes.size(), PROT_READ, MAP_SHARED, file.get(), 0);
  if (mapped == MAP_FAILED) {
    result.error = errnoText("cannot read back module file");
    return result;
  }
  const bool good =
      verifyDetached(std::span(static_cast<const std::uint8_t*>(mapped), moduleBytes.size()),
                     signature, publicKey_);
  ::munmap(mapped, moduleBytes.size());
  if (!good) {
    result.error = "module signature does not match";
    return result;
  }
  result.module.emplace(VerifiedModule(file.release(), moduleBytes.size()));
  return result;
}

}  // namespace platform
