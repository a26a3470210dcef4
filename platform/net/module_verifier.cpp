/*
 * Checks Ed25519 signatures, parses public keys and turns incoming module bytes into an open file
 * that has been verified. ModuleStore::receive() makes the file and wraps it in a ModuleReceiver,
 * whose add() gathers bytes into blocks and queues them for a worker thread that hashes and writes
 * them. The caller's thread and the worker share only what mutex_ guards, and the worker reports
 * failure through workerError_, while error_ belongs to the caller's side. finish() joins the
 * worker before it reads the digest, so expect() must have supplied the signature by then. On
 * success the descriptor moves into a VerifiedModule.
 */
#include "platform/net/module_verifier.h"

#include "platform/net/private_directory.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The static is initialised once, even when several threads come here together. sodium_init()
// returns 1 when the library was already set up, so only a negative result counts as failure.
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

const std::string tooLarge = "more than a module may have";

std::string sizeMismatch(std::uint64_t size, std::uint64_t signedSize) {
  return "module is " + std::to_string(size) + " bytes, signed for " + std::to_string(signedSize);
}

}  // namespace

bool verifyDetached(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                    std::span<const std::uint8_t> publicKey) {
  if (!sodiumReady()) return false;
  // libsodium gets bare pointers for the signature and the key, so their lengths must be settled
  // before the call or it would read past a short span.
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
  // Decoding stops at the first character that is not a hex digit and can still report success, so
  // the byte count and the end position are checked too. The null argument means that no
  // separators are skipped.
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
  // There is no length test beforehand, unlike for hex: a text for fewer than 32 bytes fails on
  // length, and one for more does not fit the key. This variant wants its padding, so a key is 44
  // characters ending in "=".
  if (sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != key.size() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return key;
}

// No text can pass as both forms: 64 hex digits are also Base64 characters, but would decode to 48
// bytes, not 32.
std::optional<PublicKey> parsePublicKey(std::string_view text) {
  if (auto key = parsePublicKeyHex(text)) return key;
  return parsePublicKeyBase64(text);
}

VerifiedModule::VerifiedModule(int fd, std::size_t size)
    : fd_(fd), size_(size), path_("/proc/self/fd/" + std::to_string(fd)) {}

// The source is left with descriptor -1 and an empty path, so its destructor closes nothing and
// the file has one owner.
VerifiedModule::VerifiedModule(VerifiedModule&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      path_(std::exchange(other.path_, {})) {}

VerifiedModule& VerifiedModule::operator=(VerifiedModule&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number.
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

std::unique_ptr<ModuleReceiver> ModuleStore::receive(std::size_t maxBytes,
                                                     std::string& error) const {
  if (!sodiumReady()) {
    error = "crypto library unavailable";
    return nullptr;
  }
  FdGuard dir(openPrivateDirectory(directory_, error));
  if (dir.get() < 0) return nullptr;
  std::string name;
  const int fd = createFreshFile(dir.get(), "module-", ".so", name);
  if (fd < 0) {
    error = errnoText("cannot create module file");
    return nullptr;
  }
  // The name goes at once: from here on the file is reachable only through our descriptor,
  // so nothing can swap or rewrite it between the check and the load, and a failed or
  // abandoned module leaves nothing behind.
  ::unlinkat(dir.get(), name.c_str(), 0);
  // The thread starts in the receiver's constructor. If that throws, the receiver's destructor
  // does not run, so the descriptor has to be closed here.
  try {
    return std::unique_ptr<ModuleReceiver>(new ModuleReceiver(fd, maxBytes));
  } catch (const std::system_error& e) {  // no thread to be had
    ::close(fd);
    error = std::string("cannot take in the module: ") + e.what();
    return nullptr;
  }
}

ModuleStoreResult ModuleStore::store(std::span<const std::uint8_t> moduleBytes,
                                     std::span<const std::uint8_t> signatureFile) const {
  ModuleStoreResult result;
  // Signature and size are checked before receive(), so a module refused for either never causes a
  // file to be made.
  const SignatureCheck check = checkModuleSignature(signatureFile, publicKey_);
  if (!check.signature) {
    result.error = check.error;
    return result;
  }
  if (check.signature->moduleSize != moduleBytes.size()) {
    result.error = sizeMismatch(moduleBytes.size(), check.signature->moduleSize);
    return result;
  }
  std::unique_ptr<ModuleReceiver> receiver = receive(moduleBytes.size(), result.error);
  if (!receiver) return result;
  // expect() goes first so that add() already works against the signed size; it also refuses a
  // module signed for 0 bytes, which the size comparison above lets through.
  if (!receiver->expect(*check.signature) || !receiver->add(moduleBytes)) {
    result.error = receiver->error();
    return result;
  }
  return receiver->finish();
}

ModuleReceiver::ModuleReceiver(int fd, std::size_t maxBytes) : fd_(fd), maxBytes_(maxBytes) {
  // The worker uses this object through its pointer, so it starts only once every other member is
  // initialised, and the receiver must stay at one address.
  worker_ = std::thread([this] { digestWhatArrives(); });
}

ModuleReceiver::~ModuleReceiver() {
  // The worker writes to fd_, so it has to be joined before the descriptor is closed.
  stopWorker();
  if (fd_ >= 0) ::close(fd_);
}

void ModuleReceiver::stopWorker() {
  // refuse(), finish() and the destructor may each come here; after the first join the later calls
  // do nothing.
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot test its condition, miss the change and then sleep
    // through the notification.
    closed_ = true;
  }
  arrived_.notify_one();
  worker_.join();
}

// A refusal is final: expect() and add() return false at once while error_ is set, and finish()
// passes the text on.
bool ModuleReceiver::refuse(std::string why) {
  error_ = std::move(why);
  stopWorker();
  return false;
}

bool ModuleReceiver::expect(const ModuleSignature& signature) {
  if (!error_.empty()) return false;
  if (signature.moduleSize == 0) return refuse("module is empty");
  if (signature.moduleSize > maxBytes_)
    return refuse("module signed for " + std::to_string(signature.moduleSize) + " bytes, " +
                  tooLarge);
  if (received_ > signature.moduleSize)
    return refuse(sizeMismatch(received_, signature.moduleSize));
  signature_ = signature;
  return true;
}

bool ModuleReceiver::add(std::span<const std::uint8_t> piece) {
  if (!error_.empty()) return false;
  const std::uint64_t limit = signature_ ? signature_->moduleSize : maxBytes_;
  // received_ never exceeds the limit, as expect() refuses a smaller signed size, so the
  // subtraction cannot wrap, whereas adding the piece's size could. With a limit of 100 and 90
  // received, a piece of 10 passes and one of 11 is refused.
  if (piece.size() > limit - received_)
    return refuse("module is over " + std::to_string(limit) + " bytes, " +
                  (signature_ ? "signed for " + std::to_string(limit) : tooLarge));
  received_ += piece.size();
  // The pieces are gathered into blocks, so the worker takes a few large ones (one write,
  // one wake-up each) rather than many small ones.
  while (!piece.empty()) {
    if (filling_.capacity() == 0) filling_.reserve(kBlockBytes);
    // With 100 KiB already in the block, a piece of 200 KiB is split into 28 KiB, a full block of
    // 128 KiB, and 44 KiB that stay in filling_ for the next call or finish().
    const std::size_t n = std::min(piece.size(), kBlockBytes - filling_.size());
    filling_.insert(filling_.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
    piece = piece.subspan(n);
    if (filling_.size() == kBlockBytes && !handOver()) return false;
  }
  return true;
}

bool ModuleReceiver::handOver() {
  {
    std::lock_guard lock(mutex_);
    // A write error in the worker surfaces here, with a later block than the one that failed, or
    // else in finish().
    if (!workerError_.empty()) {
      error_ = workerError_;
      fileFailed_ = true;
      return false;
    }
    queue_.push_back(std::move(filling_));
  }
  filling_ = {};
  arrived_.notify_one();
  return true;
}

// The worker: adds what has arrived to the digest and writes it to the file.
void ModuleReceiver::digestWhatArrives() {
  ModuleDigester digester;
  std::vector<std::vector<std::uint8_t>> taken;
  std::unique_lock lock(mutex_);
  for (;;) {
    arrived_.wait(lock, [this] { return !queue_.empty() || closed_; });
    // An empty queue after the wait means closed_ is set. Testing the queue and not the flag makes
    // the worker finish all queued blocks before it leaves.
    if (queue_.empty()) break;
    // Takes the whole queue in one step, so hashing and writing run without the lock and add() is
    // not held up by the disk.
    taken.swap(queue_);
    lock.unlock();
    bool written = true;
    for (const auto& piece : taken) {
      digester.add(piece);
      written = written && writeAll(fd_, piece);
    }
    taken.clear();
    const std::string failure = written ? std::string() : errnoText("cannot write module file");
    lock.lock();
    if (!failure.empty()) {
      workerError_ = failure;
      break;
    }
  }
  digest_ = digester.finish();
}

ModuleStoreResult ModuleReceiver::finish() {
  ModuleStoreResult result;
  // Passes on the last, partly filled block. The result can be ignored because error_ is tested
  // below.
  if (error_.empty() && !filling_.empty()) handOver();
  stopWorker();
  if (!error_.empty()) {
    result.error = error_;
    return result;
  }
  // The worker may have failed after the last handOver(). It has been joined, so its fields can be
  // read without the mutex.
  if (!workerError_.empty()) {
    result.error = workerError_;
    fileFailed_ = true;
    return result;
  }
  if (!signature_) {
    result.error = "module without its signature";
    return result;
  }
  if (received_ != signature_->moduleSize) {
    result.error = sizeMismatch(received_, signature_->moduleSize);
    return result;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || static_cast<std::uint64_t>(info.st_size) != received_) {
    result.error = "module file has the wrong size after writing";
    fileFailed_ = true;
    return result;
  }
  if (sodium_memcmp(digest_.data(), signature_->digest.data(), digest_.size()) != 0) {
    result.error = "module does not match its signature";
    return result;
  }
  // fd_ becomes -1, so this receiver's destructor leaves the file open for its new owner. The
  // module is built here and moved in because its constructor is private and std::optional could
  // not call it.
  result.module.emplace(VerifiedModule(std::exchange(fd_, -1), received_));
  return result;
}

}  // namespace platform
