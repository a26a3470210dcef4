#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/desktop_adverts.h"
#include "platform/services.h"

namespace platform {

class Settings;

// Runs a callback later on the main thread (the engine's next tick).
using Post = std::function<void(std::function<void()>)>;
Post postOnEngine(engine::Engine& engine);

// One JSON object a line, e.g. {"kind":"event","category":"...","action":"...",
// "label":"...","value":1}; nothing leaves the machine.
std::string analyticsStartLine(const std::string& trackingId);
std::string analyticsScreenViewLine(const std::string& name);
std::string analyticsEventLine(const std::string& category, const std::string& action,
                               const std::string& label, std::int64_t value);
std::string jsonQuoted(const std::string& text);

// Appends every record to a file ("analytics.jsonl" in the storage directory)
// and keeps the lines in memory.
class FileAnalytics : public Analytics {
 public:
  explicit FileAnalytics(std::filesystem::path file);
  void start(const std::string& trackingId) override;
  void screenView(const std::string& name) override;
  void event(const std::string& category, const std::string& action, const std::string& label,
             std::int64_t value) override;
  const std::vector<std::string>& lines() const { return lines_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  void append(std::string line);
  std::filesystem::path file_;
  std::vector<std::string> lines_;
};

class DesktopPush : public Push {
 public:
  struct Init {
    std::string appId;
    std::string sender;
    bool flag = false;
  };
  bool available() const override { return true; }
  void init(const std::string& appId, const std::string& sender, bool flag) override;
  const std::vector<Init>& inits() const { return inits_; }

 private:
  std::vector<Init> inits_;
};

// Prompts are recorded, not shown; rate() stands for the player answering one.
class DesktopRating : public Rating {
 public:
  struct Prompt {
    std::string title;
    std::string message;
  };
  DesktopRating(std::shared_ptr<Browser> browser, std::string ratingPage);
  void create(const std::string& serviceText, const std::string& title,
              const std::string& message) override;
  void setAutoPrompt(bool enabled) override { autoPrompt_ = enabled; }
  bool wasRated() const override { return rated_; }
  void prompt(const std::string& title, const std::string& message) override;
  void openRatingPage() override;

  // The player rates this version: the rating page opens.
  void rate();
  const std::vector<Prompt>& prompts() const { return prompts_; }
  bool created() const { return created_; }
  bool autoPrompt() const { return autoPrompt_; }

 private:
  std::shared_ptr<Browser> browser_;
  std::string ratingPage_;
  std::vector<Prompt> prompts_;
  bool created_ = false;
  bool autoPrompt_ = true;
  bool rated_ = false;
};

// Login always succeeds; a share opens its link in the browser and finishes
// when the browser took it (failed otherwise). Tests can script the next answer.
class DesktopSocial : public Social {
 public:
  DesktopSocial(std::shared_ptr<Browser> browser, Post post);
  bool isSupported() const override { return true; }
  void init(const std::string& appId) override { appId_ = appId; }
  bool isLoggedIn() const override { return loggedIn_; }
  void login(const std::string& permission, std::function<void(LoginResult)> done) override;
  void share(const ShareRequest& request, std::function<void(ShareResult)> done) override;

  void setNextShareResult(std::optional<ShareResult> result) { nextShare_ = result; }
  void setNextLoginResult(std::optional<LoginResult> result) { nextLogin_ = result; }
  const std::vector<ShareRequest>& shares() const { return shares_; }
  const std::string& appId() const { return appId_; }

 private:
  std::shared_ptr<Browser> browser_;
  Post post_;
  std::string appId_;
  bool loggedIn_ = false;
  std::optional<ShareResult> nextShare_;
  std::optional<LoginResult> nextLogin_;
  std::vector<ShareRequest> shares_;
};

class DesktopReachability : public Reachability {
 public:
  explicit DesktopReachability(bool reachable = true) : reachable_(reachable) {}
  bool isReachable() const override { return reachable_; }
  void onChange(std::function<void(bool)> listener) override { listener_ = std::move(listener); }
  // Changes the state; the listener hears only real changes.
  void setReachable(bool reachable);

 private:
  bool reachable_;
  std::function<void(bool)> listener_;
};

// The desktop set of services, built from the settings.
Services makeDesktopServices(engine::Engine& engine, const Settings& settings,
                             const std::filesystem::path& storageDirectory,
                             std::shared_ptr<Browser> browser);

}  // namespace platform
