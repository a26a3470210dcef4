#include "host/loader/level_loader.h"

#include "host/loader/module_library.h"
#include "platform/net/fetcher.h"
#include "platform/net/module_verifier.h"

namespace host {

namespace {
constexpr std::size_t kSignatureLimit = 4096;
}

LevelLoader::LevelLoader(LoaderSettings settings, Callbacks callbacks)
    : settings_(std::move(settings)), callbacks_(std::move(callbacks)) {}

LevelLoader::~LevelLoader() { cancel(); }

void LevelLoader::cancel() {
  if (settings_.fetcher) {
    if (moduleFetch_) settings_.fetcher->cancel(moduleFetch_);
    if (signatureFetch_) settings_.fetcher->cancel(signatureFetch_);
  }
  moduleFetch_ = signatureFetch_ = 0;
  moduleBytes_.clear();
}

void LevelLoader::fail(const std::string& message) {
  if (callbacks_.onError) callbacks_.onError(message);
}

void LevelLoader::load(const std::string& address, int levelNumber, bool installed) {
  cancel();
  if (installed) {
    open((settings_.moduleDirectory / address).string(), levelNumber);
    return;
  }
  if (!platform::parsePublicKey(settings_.publicKey)) {
    fail("no key to check downloaded levels with");
    return;
  }
  if (!settings_.fetcher) {
    fail("no network");
    return;
  }
  platform::FetchOptions moduleOptions;
  moduleOptions.maxBodyBytes = platform::kModuleBodyLimit;
  platform::FetchCallbacks moduleCallbacks;
  moduleCallbacks.onProgress = [this](std::uint64_t loaded, std::uint64_t total) {
    if (callbacks_.onProgress) callbacks_.onProgress(loaded, total);
  };
  moduleCallbacks.onError = [this](const std::string& message) {
    moduleFetch_ = 0;
    fail(message);
  };
  moduleCallbacks.onComplete = [this, address, levelNumber](long, std::vector<std::uint8_t> bytes) {
    moduleFetch_ = 0;
    moduleBytes_ = std::move(bytes);
    platform::FetchOptions signatureOptions;
    signatureOptions.maxBodyBytes = kSignatureLimit;
    platform::FetchCallbacks signatureCallbacks;
    signatureCallbacks.onError = [this](const std::string& message) {
      signatureFetch_ = 0;
      moduleBytes_.clear();
      fail("signature: " + message);
    };
    signatureCallbacks.onComplete = [this, levelNumber](long, std::vector<std::uint8_t> signature) {
      signatureFetch_ = 0;
      verifyAndOpen(levelNumber, signature);
    };
    signatureFetch_ =
        settings_.fetcher->get(address + ".sig", signatureOptions, signatureCallbacks);
  };
  moduleFetch_ = settings_.fetcher->get(address, moduleOptions, moduleCallbacks);
}

void LevelLoader::verifyAndOpen(int levelNumber, const std::vector<std::uint8_t>& signature) {
  std::vector<std::uint8_t> bytes = std::move(moduleBytes_);
  moduleBytes_.clear();
  auto key = platform::parsePublicKey(settings_.publicKey);
  if (!key) {
    fail("no key to check downloaded levels with");
    return;
  }
  platform::ModuleStore store(settings_.downloadDirectory, *key);
  platform::ModuleStoreResult stored = store.store(bytes, signature);
  if (!stored.module) {
    fail("the downloaded level did not pass its check: " + stored.error);
    return;
  }
  // The checked file stays open until the library has been loaded from it.
  report(openCheckedLevelModule(stored.module->fd(), levelNumber));
}

void LevelLoader::open(const std::string& path, int levelNumber) {
  report(openLevelModule(path, levelNumber));
}

void LevelLoader::report(OpenedModule opened) {
  if (!opened.root) {
    fail(opened.error);
    return;
  }
  if (callbacks_.onComplete) callbacks_.onComplete(std::move(opened.root));
}

}  // namespace host
