#pragma once

#include <string>
#include <string_view>

namespace platform {
struct FetchError;
}

namespace host {

// Why a level did not load: the loader reports one, and the load-error screen
// tells the player what it means.
enum class LoadFailure {
  NoStorage,         // no usable storage address for downloaded levels is set
  NoKey,             // no key to check downloaded levels with is set
  Unreachable,       // the storage was not reached (no network, server down, certificate)
  NotFound,          // the storage, or the installed files, lack the level or its signature
  StorageError,      // the storage answered with an error, or a body far too large
  Stalled,           // the download stopped coming, or broke off
  TooSlow,           // the download was given up: past its deadline, or below the least rate
  SignatureRefused,  // the signature does not vouch for the downloaded bytes
  NotKept,           // the checked level could not be written to this computer's disk
  NotAModule,        // the file is no level module of this game, or not of this level
};

struct LoadError {
  LoadFailure cause = LoadFailure::NotAModule;
  std::string detail;  // for the log
};

// The host text that the load-error screen shows for a cause.
std::string_view loadFailureMessage(LoadFailure cause);

// What a failed download means for the level it brings.
LoadFailure loadFailureOf(const platform::FetchError& error);

}  // namespace host
