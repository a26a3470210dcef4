/*
 * Accepts only http and https addresses and starts xdg-open on them without waiting for it to
 * finish; each later open, and the destructor, collects the children that have exited by then.
 */
#include "platform/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace platform {

bool isOpenableUrl(const std::string& url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  // Control characters have no place in an address handed to another program.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::vector<std::string> browserCommand(const std::string& url) {
  if (!isOpenableUrl(url)) return {};
  return {"xdg-open", url};
}

SystemBrowser::~SystemBrowser() { reap(); }

void SystemBrowser::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // With WNOHANG, 0 means the child still runs and its pid is kept; an exited child, now
    // collected, or an error drops it.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool SystemBrowser::open(const std::string& url) {
  reap();
  std::vector<std::string> command = browserCommand(url);
  if (command.empty()) return false;
  std::vector<char*> argv;
  // These pointers reach into the strings of command, which must stay unchanged until the spawn
  // returns.
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  children_.push_back(pid);
  // True means the process started, not that a page opened.
  return true;
}

bool RecordingBrowser::open(const std::string& url) {
  if (!isOpenableUrl(url)) return false;
  opened_.push_back(url);
  return true;
}

}  // namespace platform
