#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
  friend class ModuleStore;
  VerifiedModule(int fd, std::size_t size);

  int fd_ = -1;
  std::size_t size_ = 0;
  std::string path_;
};

struct ModuleStoreResult {
  std::optional<VerifiedModule> module;  // set only when the written bytes verified
  std::string error;                     // why not, otherwise
};

// Puts downloaded module bytes on disk in a private directory (created 0700, refused when
// another user could write into it) as a fresh 0600 file, then reads back what the file
// holds and checks those bytes against the signature. Only a passing file is handed out.
class ModuleStore {
 public:
  ModuleStore(std::filesystem::path directory, PublicKey publicKey);

  ModuleStoreResult store(std::span<const std::uint8_t> moduleBytes,
                          std::span<const std::uint8_t> signature) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  PublicKey publicKey_;
};

}  // namespace platform
