#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/module_signature.h"

namespace platform {

inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSignatureBytes = 64;

using PublicKey = std::array<std::uint8_t, kPublicKeyBytes>;

// Ed25519 detached signature check. False for a signature or key of the wrong length.
bool verifyDetached(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                    std::span<const std::uint8_t> publicKey);

// A public key written as 64 hex digits or as Base64 of its 32 bytes; surrounding white
// space is ignored. Empty when the text is neither.
std::optional<PublicKey> parsePublicKeyHex(std::string_view text);
std::optional<PublicKey> parsePublicKeyBase64(std::string_view text);
std::optional<PublicKey> parsePublicKey(std::string_view text);  // hex, else Base64

// A module that passed its check, held open until it has been loaded. path() names the
// open file itself ("/proc/self/fd/N"), so loading it loads exactly the checked bytes: the
// file has no name in any directory by then, and nobody else holds it open. Keep this
// object alive until the loader has opened the path.
class VerifiedModule {
 public:
  VerifiedModule(VerifiedModule&& other) noexcept;
  VerifiedModule& operator=(VerifiedModule&& other) noexcept;
  VerifiedModule(const VerifiedModule&) = delete;
  VerifiedModule& operator=(const VerifiedModule&) = delete;
  ~VerifiedModule();

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  std::size_t size() const { return size_; }

 private:
  friend class ModuleReceiver;
  VerifiedModule(int fd, std::size_t size);

  int fd_ = -1;
  std::size_t size_ = 0;
  std::string path_;
};

struct ModuleStoreResult {
  std::optional<VerifiedModule> module;  // set only when the written bytes verified
  std::string error;                     // why not, otherwise
};

// Takes in a module's bytes as they arrive: each piece goes into a fresh private file, and
// a thread of its own takes the digest while the rest is still coming, so finish() has
// little left to do. The signature may be given before the first piece or while the bytes
// arrive; finish() hands out the module only when it has exactly the signed size and
// digest. Destroying it before finish() abandons the module: nothing of it is left behind.
class ModuleReceiver {
 public:
  ~ModuleReceiver();
  ModuleReceiver(const ModuleReceiver&) = delete;
  ModuleReceiver& operator=(const ModuleReceiver&) = delete;

  // For a signature that checkModuleSignature() returned. False when the module is
  // refused: its signed size is 0 or above the limit, or more bytes came than it names.
  bool expect(const ModuleSignature& signature);
  // False once the module is refused (more bytes than signed or than the limit, or the
  // file failed); error() says why.
  bool add(std::span<const std::uint8_t> piece);
  // Once, after the last piece and the signature.
  ModuleStoreResult finish();
  const std::string& error() const { return error_; }
  // The failure was this computer's: the module's file could not be written.
  bool fileFailed() const { return fileFailed_; }
  const std::optional<ModuleSignature>& signature() const { return signature_; }

 private:
  friend class ModuleStore;
  ModuleReceiver(int fd, std::size_t maxBytes);
  void digestWhatArrives();
  void stopWorker();
  bool refuse(std::string why);
  bool handOver();  // the block being filled, to the worker

  static constexpr std::size_t kBlockBytes = 128 * 1024;

  int fd_ = -1;
  std::size_t maxBytes_;
  std::optional<ModuleSignature> signature_;
  std::uint64_t received_ = 0;
  std::vector<std::uint8_t> filling_;  // the block the next pieces go to
  std::string error_;
  bool fileFailed_ = false;

  std::mutex mutex_;  // guards what follows, shared with the worker
  std::condition_variable arrived_;
  std::vector<std::vector<std::uint8_t>> queue_;
  bool closed_ = false;
  std::string workerError_;
  ModuleDigest digest_{};

  std::thread worker_;
};

// Puts downloaded module bytes on disk in a private directory (created 0700, refused when
// another user could write into it) as a fresh 0600 file that has no name, takes their
// digest and hands out only a file that matches its signature.
class ModuleStore {
 public:
  ModuleStore(std::filesystem::path directory, PublicKey publicKey);

  // A receiver for a module of at most maxBytes. Null, with the reason in error, when no
  // private file can be made.
  std::unique_ptr<ModuleReceiver> receive(std::size_t maxBytes, std::string& error) const;

  // The whole module at once: its signature file checked, then the bytes as above.
  ModuleStoreResult store(std::span<const std::uint8_t> moduleBytes,
                          std::span<const std::uint8_t> signatureFile) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  PublicKey publicKey_;
};

}  // namespace platform
