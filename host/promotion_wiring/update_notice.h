#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/clip.h"
#include "platform/net/fetcher.h"

namespace host {

class HostShell;

// The update notice of the level select: texts `txt1` and `txt2`, the store button
// `goStoreBtn` and the close button `closeBtn`. Each time it is made (each entry of its
// page) it starts hidden and asks the version feed again; it shows only when the feed
// names a version newer than the application's own `app_version`.
class UpdateNotice : public engine::Clip {
 public:
  explicit UpdateNotice(HostShell& host);
  ~UpdateNotice() override;  // an answer after the page has gone is dropped

  const std::string& version() const { return version_; }
  // The feed's answer; nullopt when the request or the document failed.
  void feedArrived(const std::optional<std::string>& newestVersion);

 private:
  HostShell& host_;
  // Kept apart from the host: a page can outlive the host's members while it goes.
  platform::HttpsFetcher* fetcher_ = nullptr;
  std::string version_;
  platform::FetchId request_ = 0;
  bool requestOpen_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace host
