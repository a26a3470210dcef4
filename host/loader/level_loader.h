#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/loader/load_failure.h"
#include "host/loader/module_library.h"
#include "level_runtime/level_contract.h"

namespace platform {
class HttpsFetcher;
class ModuleReceiver;
}  // namespace platform

namespace host {

struct LoaderSettings {
  std::filesystem::path moduleDirectory;    // installed modules
  std::filesystem::path downloadDirectory;  // private store of checked downloads
  std::string publicKey;                    // signing key of downloaded modules
  // The private store also keeps the newest version of each level that passed.
  platform::HttpsFetcher* fetcher = nullptr;
};

// Loads one level module: an installed file, or a download from the file
// storage with its signature file ".sig" beside it. The signature must be for
// the level asked for and for a version no older than the newest that ran for
// it, and the module's bytes, taken in as they arrive, must be the ones it
// names; nothing of a module is loaded before all of it passed.
// Every failure is reported through onError with its cause, never thrown.
// Destroying the loader cancels its downloads.
class LevelLoader {
 public:
  struct Callbacks {
    std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
    std::function<void(std::shared_ptr<contract::LevelRootContract>)> onComplete;
    std::function<void(const LoadError& error)> onError;
  };

  LevelLoader(LoaderSettings settings, Callbacks callbacks);
  ~LevelLoader();
  LevelLoader(const LevelLoader&) = delete;
  LevelLoader& operator=(const LevelLoader&) = delete;

  // installed: address is a file name in the module directory; otherwise a
  // download address.
  void load(const std::string& address, int levelNumber, bool installed);
  void cancel();
  // After completion nothing more is reported.
  void dropCompletion() { callbacks_.onComplete = nullptr; }
  bool busy() const { return moduleFetch_ != 0 || signatureFetch_ != 0; }

 private:
  void fail(LoadFailure cause, const std::string& detail);
  void open(const std::string& path, int levelNumber);
  void report(OpenedModule opened);
  void checkSignature(int levelNumber, const std::array<std::uint8_t, 32>& key,
                      const std::vector<std::uint8_t>& signatureFile);
  void openReceivedModule(int levelNumber);

  LoaderSettings settings_;
  Callbacks callbacks_;
  std::uint64_t moduleFetch_ = 0;
  std::uint64_t signatureFetch_ = 0;
  std::unique_ptr<platform::ModuleReceiver> receiver_;  // while the module arrives
  bool moduleArrived_ = false;  // all of it, while the signature is still to come
};

}  // namespace host
