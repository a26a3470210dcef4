/*
 * Turns a failed level download into a cause the loader can report, and a cause into the key of
 * the text the player sees. loadFailureOf folds the fetcher's failure kinds into a smaller set of
 * causes, and loadFailureMessage looks a cause up in a constant table. Neither keeps any state.
 */
#include "host/loader/load_failure.h"

#include <iterator>

#include "platform/net/fetcher.h"

namespace host {

namespace {

struct FailureMessage {
  LoadFailure cause;
  std::string_view key;
};

// One host text per cause; a new cause adds a row here and its text to the
// host's string table.
constexpr FailureMessage kMessages[] = {
    {LoadFailure::NoStorage, "load_error_no_storage"},
    {LoadFailure::NoKey, "load_error_no_key"},
    {LoadFailure::Unreachable, "load_error_unreachable"},
    {LoadFailure::NotFound, "load_error_not_found"},
    {LoadFailure::StorageError, "load_error_storage"},
    {LoadFailure::Stalled, "load_error_stalled"},
    {LoadFailure::TooSlow, "load_error_too_slow"},
    {LoadFailure::SignatureRefused, "load_error_signature"},
    {LoadFailure::NotKept, "load_error_not_kept"},
    {LoadFailure::NotAModule, "load_error_not_module"},
};

}  // namespace

std::string_view loadFailureMessage(LoadFailure cause) {
  for (const FailureMessage& m : kMessages)
    if (m.cause == cause) return m.key;
  // A cause without a row gets the last row's text, so NotAModule has to stay last for this
  // fallback to mean it.
  return kMessages[std::size(kMessages) - 1].key;
}

LoadFailure loadFailureOf(const platform::FetchError& error) {
  switch (error.kind) {
    case platform::FetchFailure::Refused:
      return LoadFailure::NoStorage;
    case platform::FetchFailure::Unreachable:
      return LoadFailure::Unreachable;
    case platform::FetchFailure::Status:
      // 404 and 410 both say the level is not there; another status, such as 503, counts as an
      // error of the storage.
      return error.status == 404 || error.status == 410 ? LoadFailure::NotFound
                                                        : LoadFailure::StorageError;
    case platform::FetchFailure::TooLarge:
      return LoadFailure::StorageError;
    case platform::FetchFailure::Stalled:
    case platform::FetchFailure::Broken:
      return LoadFailure::Stalled;
    case platform::FetchFailure::TooSlow:
      return LoadFailure::TooSlow;
    case platform::FetchFailure::Declined:
      return LoadFailure::SignatureRefused;
  }
  // Reached only by a kind outside the cases above, since each of them returns.
  return LoadFailure::Stalled;
}

}  // namespace host
