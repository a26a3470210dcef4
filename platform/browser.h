#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Opens a web address outside the application.
class Browser {
 public:
  virtual ~Browser() = default;
  // False when the address was refused or could not be handed on.
  virtual bool open(const std::string& url) = 0;
};

// Only http and https addresses are handed to the system: the addresses come
// partly from downloaded feeds, and other schemes could start local handlers.
bool isOpenableUrl(const std::string& url);

// The argument vector that opens url ({"xdg-open", url}); empty when the
// address is refused.
std::vector<std::string> browserCommand(const std::string& url);

// Hands the address to xdg-open, started directly with an argument vector.
class SystemBrowser : public Browser {
 public:
  ~SystemBrowser() override;
  bool open(const std::string& url) override;

 private:
  void reap();
  std::vector<pid_t> children_;
};

// Remembers the addresses instead of opening them (headless runs and tests).
class RecordingBrowser : public Browser {
 public:
  bool open(const std::string& url) override;
  const std::vector<std::string>& opened() const { return opened_; }
  void clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform
