#include "host/loader/level_loader.h"

#include <cstdio>

#include "host/loader/module_library.h"
#include "host/numbered.h"
#include "platform/net/fetcher.h"
#include "platform/net/module_signature.h"
#include "platform/net/module_verifier.h"
#include "platform/net/module_versions.h"

namespace host {

namespace {
constexpr std::size_t kSignatureLimit = 4096;
const std::string kCheckFailed = "the downloaded level did not pass its check: ";
}  // namespace

LevelLoader::LevelLoader(LoaderSettings settings, Callbacks callbacks)
    : settings_(std::move(settings)), callbacks_(std::move(callbacks)) {}

LevelLoader::~LevelLoader() { cancel(); }

void LevelLoader::cancel() {
  if (settings_.fetcher) {
    if (moduleFetch_) settings_.fetcher->cancel(moduleFetch_);
    if (signatureFetch_) settings_.fetcher->cancel(signatureFetch_);
  }
  moduleFetch_ = signatureFetch_ = 0;
  moduleArrived_ = false;
  receiver_.reset();
}

void LevelLoader::fail(LoadFailure cause, const std::string& detail) {
  cancel();
  if (callbacks_.onError) callbacks_.onError({cause, detail});
}

void LevelLoader::load(const std::string& address, int levelNumber, bool installed) {
  cancel();
  if (installed) {
    const std::filesystem::path path = settings_.moduleDirectory / address;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      fail(LoadFailure::NotFound, "no installed module " + path.string());
      return;
    }
    open(path.string(), levelNumber);
    return;
  }
  // The address is the storage's followed by the module's path: without a
  // storage it names no server.
  if (address.find("://") == std::string::npos) {
    fail(LoadFailure::NoStorage, "no storage address for " + address);
    return;
  }
  const std::optional<platform::PublicKey> key = platform::parsePublicKey(settings_.publicKey);
  if (!key) {
    fail(LoadFailure::NoKey, "no key to check downloaded levels with");
    return;
  }
  if (!settings_.fetcher) {
    fail(LoadFailure::Unreachable, "no network");
    return;
  }
  std::string error;
  receiver_ = platform::ModuleStore(settings_.downloadDirectory, *key)
                  .receive(platform::kModuleBodyLimit, error);
  if (!receiver_) {
    fail(LoadFailure::NotKept, "no private file for the download: " + error);
    return;
  }

  // The signature and the module come at once; the signature, tiny, is checked as soon as
  // it is in, and a module it does not vouch for is dropped then, long before it could
  // run. Its bytes meanwhile only go into the private file.
  platform::FetchOptions signatureOptions;
  signatureOptions.maxBodyBytes = kSignatureLimit;
  platform::FetchCallbacks signatureCallbacks;
  signatureCallbacks.onError = [this](const platform::FetchError& error) {
    signatureFetch_ = 0;
    fail(loadFailureOf(error), "signature: " + error.message);
  };
  signatureCallbacks.onComplete = [this, levelNumber, key = *key](long,
                                                                  std::vector<std::uint8_t> bytes) {
    signatureFetch_ = 0;
    checkSignature(levelNumber, key, bytes);
  };
  signatureFetch_ = settings_.fetcher->get(address + ".sig", signatureOptions, signatureCallbacks);

  platform::FetchOptions moduleOptions;
  moduleOptions.maxBodyBytes = platform::kModuleBodyLimit;
  platform::FetchCallbacks moduleCallbacks;
  moduleCallbacks.onProgress = [this](std::uint64_t loaded, std::uint64_t total) {
    if (callbacks_.onProgress) callbacks_.onProgress(loaded, total);
  };
  moduleCallbacks.onData = [this](std::span<const std::uint8_t> piece) {
    return receiver_->add(piece);
  };
  moduleCallbacks.onError = [this](const platform::FetchError& error) {
    moduleFetch_ = 0;
    // The receiver's reason is the better one when it refused the body: more
    // bytes than the signature names, or the private file failed.
    if (receiver_ && !receiver_->error().empty())
      fail(receiver_->fileFailed() ? LoadFailure::NotKept : LoadFailure::SignatureRefused,
           kCheckFailed + receiver_->error());
    else
      fail(loadFailureOf(error), error.message);
  };
  moduleCallbacks.onComplete = [this, levelNumber](long, std::vector<std::uint8_t>) {
    moduleFetch_ = 0;
    moduleArrived_ = true;
    if (receiver_->signature()) openReceivedModule(levelNumber);
  };
  moduleFetch_ = settings_.fetcher->get(address, moduleOptions, moduleCallbacks);
}

void LevelLoader::checkSignature(int levelNumber, const platform::PublicKey& key,
                                 const std::vector<std::uint8_t>& signatureFile) {
  const platform::SignatureCheck check = platform::checkModuleSignature(signatureFile, key);
  if (!check.signature) {
    fail(LoadFailure::SignatureRefused, kCheckFailed + check.error);
    return;
  }
  const platform::ModuleSignature& signature = *check.signature;
  if (levelNumber < 0 || signature.level != static_cast<std::uint32_t>(levelNumber)) {
    fail(LoadFailure::SignatureRefused,
         kCheckFailed + numbered("it is signed for level ", static_cast<int>(signature.level)) +
             ", not " + std::to_string(levelNumber));
    return;
  }
  std::string error;
  const auto newest = platform::ModuleVersionRecord(settings_.downloadDirectory).read(error);
  if (!newest) {
    fail(LoadFailure::NotKept, "the versions run before cannot be read: " + error);
    return;
  }
  if (auto it = newest->find(signature.level);
      it != newest->end() && signature.version < it->second) {
    fail(LoadFailure::SignatureRefused,
         kCheckFailed + "its version " + std::to_string(signature.version) +
             " is older than version " + std::to_string(it->second) + ", loaded before");
    return;
  }
  if (!receiver_->expect(signature)) {
    fail(LoadFailure::SignatureRefused, kCheckFailed + receiver_->error());
    return;
  }
  if (moduleArrived_) openReceivedModule(levelNumber);
}

void LevelLoader::openReceivedModule(int levelNumber) {
  platform::ModuleStoreResult stored = receiver_->finish();
  const platform::ModuleSignature signature = *receiver_->signature();
  const bool fileFailed = receiver_->fileFailed();
  receiver_.reset();
  moduleArrived_ = false;
  if (!stored.module) {
    fail(fileFailed ? LoadFailure::NotKept : LoadFailure::SignatureRefused,
         kCheckFailed + stored.error);
    return;
  }
  // Recorded before the module runs, so that a build older than one that ever ran is
  // refused, even when this one crashes the game. A record that cannot be written does
  // not keep the player from a module that passed its check.
  std::string error;
  if (!platform::ModuleVersionRecord(settings_.downloadDirectory)
           .record(signature.level, signature.version, error))
    std::fprintf(stderr, "level %d: %s\n", levelNumber, error.c_str());
  // The checked file stays open until the library has been loaded from it.
  report(openCheckedLevelModule(stored.module->fd(), levelNumber));
}

void LevelLoader::open(const std::string& path, int levelNumber) {
  report(openLevelModule(path, levelNumber));
}

void LevelLoader::report(OpenedModule opened) {
  if (!opened.root) {
    fail(LoadFailure::NotAModule, opened.error);
    return;
  }
  if (callbacks_.onComplete) callbacks_.onComplete(std::move(opened.root));
}

}  // namespace host
