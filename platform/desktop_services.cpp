/*
 * Provides two sets of platform services: inert ones, each shared through a static null()
 * accessor, and desktop ones that keep their state in memory and open pages through a shared
 * Browser. makeDesktopServices builds the desktop set, reading the rating page and the starting
 * network state from the settings. Analytics calls become JSON lines that go through one append
 * step. Login and share settle their result at once, then hand the callback to the Post if there
 * is one, so with postOnEngine it runs from the engine's timers instead of inside the call.
 */
#include "platform/desktop_services.h"

#include <cstdio>
#include <fstream>

#include "engine/engine.h"
#include "platform/settings.h"

namespace platform {
namespace {

class NullAnalytics : public Analytics {
 public:
  void start(const std::string&) override {}
  void screenView(const std::string&) override {}
  void event(const std::string&, const std::string&, const std::string&, std::int64_t) override {}
};

class NullPush : public Push {
 public:
  bool available() const override { return false; }
  void init(const std::string&, const std::string&, bool) override {}
};

class NullRating : public Rating {
 public:
  void create(const std::string&, const std::string&, const std::string&) override {}
  void setAutoPrompt(bool) override {}
  bool wasRated() const override { return false; }
  void prompt(const std::string&, const std::string&) override {}
  void openRatingPage() override {}
};

// login and share drop their callback without calling it, so a caller must not wait for an answer
// here; isSupported() tells it beforehand.
class NullSocial : public Social {
 public:
  bool isSupported() const override { return false; }
  void init(const std::string&) override {}
  bool isLoggedIn() const override { return false; }
  void login(const std::string&, std::function<void(LoginResult)>) override {}
  void share(const ShareRequest&, std::function<void(ShareResult)>) override {}
};

// Always online, so the listener is dropped: there is no change to report.
class NullReachability : public Reachability {
 public:
  bool isReachable() const override { return true; }
  void onChange(std::function<void(bool)>) override {}
};

class NullAdverts : public Adverts {
 public:
  void initialise(const std::string&) override {}
  void setListeners(AdvertListeners) override {}
  void showBanner() override {}
  void loadInterstitial(const std::string&, bool) override {}
  void loadRewardedVideo(const std::string&, bool) override {}
};

}  // namespace

// The instance is built on the first call and lives until the program exits, so callers may keep
// the reference. The other null() accessors work the same way.
Analytics& Analytics::null() {
  static NullAnalytics instance;
  return instance;
}
Push& Push::null() {
  static NullPush instance;
  return instance;
}
Rating& Rating::null() {
  static NullRating instance;
  return instance;
}
Social& Social::null() {
  static NullSocial instance;
  return instance;
}
Reachability& Reachability::null() {
  static NullReachability instance;
  return instance;
}
Adverts& Adverts::null() {
  static NullAdverts instance;
  return instance;
}

// The returned callable holds the engine by reference, so the engine must outlive it and every
// copy of it.
Post postOnEngine(engine::Engine& engine) {
  return [&engine](std::function<void()> fn) { engine.timers().setTimeout(0, std::move(fn)); };
}

std::string jsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // char may be signed: without the cast, UTF-8 bytes from 0x80 up would compare as negative
        // and be escaped one by one. With it they pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string analyticsStartLine(const std::string& trackingId) {
  return "{\"kind\":\"start\",\"tracker\":" + jsonQuoted(trackingId) + "}";
}

std::string analyticsScreenViewLine(const std::string& name) {
  return "{\"kind\":\"screenView\",\"name\":" + jsonQuoted(name) + "}";
}

std::string analyticsEventLine(const std::string& category, const std::string& action,
                               const std::string& label, std::int64_t value) {
  return "{\"kind\":\"event\",\"category\":" + jsonQuoted(category) +
         ",\"action\":" + jsonQuoted(action) + ",\"label\":" + jsonQuoted(label) +
         ",\"value\":" + std::to_string(value) + "}";
}

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

void FileAnalytics::start(const std::string& trackingId) { append(analyticsStartLine(trackingId)); }

void FileAnalytics::screenView(const std::string& name) { append(analyticsScreenViewLine(name)); }

void FileAnalytics::event(const std::string& category, const std::string& action,
                          const std::string& label, std::int64_t value) {
  append(analyticsEventLine(category, action, label, value));
}

void FileAnalytics::append(std::string line) {
  // Analytics must never disturb the game: a file that cannot be written only
  // loses the record on disk.
  if (!file_.empty()) {
    // Opened and closed for each record, so a finished line does not wait in a buffer. Binary mode
    // keeps the line end a bare '\n' on every platform.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
  }
  // Moved only here, after the write above has read the line.
  lines_.push_back(std::move(line));
}

void DesktopPush::init(const std::string& appId, const std::string& sender, bool flag) {
  inits_.push_back({appId, sender, flag});
}

DesktopRating::DesktopRating(std::shared_ptr<Browser> browser, std::string ratingPage)
    : browser_(std::move(browser)), ratingPage_(std::move(ratingPage)) {}

void DesktopRating::create(const std::string&, const std::string&, const std::string&) {
  created_ = true;
}

void DesktopRating::prompt(const std::string& title, const std::string& message) {
  prompts_.push_back({title, message});
}

void DesktopRating::openRatingPage() {
  if (browser_) browser_->open(ratingPage_);
}

// The rating counts even if there is no browser to open the page.
void DesktopRating::rate() {
  rated_ = true;
  openRatingPage();
}

DesktopSocial::DesktopSocial(std::shared_ptr<Browser> browser, Post post)
    : browser_(std::move(browser)), post_(std::move(post)) {}

// A scripted answer serves one login and is then cleared. loggedIn_ changes before the callback
// runs, so the callback already sees the new state; any other result leaves an earlier login in
// place.
void DesktopSocial::login(const std::string&, std::function<void(LoginResult)> done) {
  LoginResult result = nextLogin_.value_or(LoginResult::LoggedIn);
  nextLogin_.reset();
  if (result == LoginResult::LoggedIn) loggedIn_ = true;
  if (!done) return;
  if (post_)
    post_([done = std::move(done), result] { done(result); });
  else
    done(result);
}

// The request is recorded first, whatever the result and even without a callback.
void DesktopSocial::share(const ShareRequest& request, std::function<void(ShareResult)> done) {
  shares_.push_back(request);
  ShareResult result;
  // A scripted result replaces the browser call, so no link opens for that share.
  if (nextShare_) {
    result = *nextShare_;
    nextShare_.reset();
  } else {
    // && binds tighter than ?:, so a missing browser gives Failed.
    result = browser_ && browser_->open(request.link) ? ShareResult::Finished : ShareResult::Failed;
  }
  if (!done) return;
  if (post_)
    post_([done = std::move(done), result] { done(result); });
  else
    done(result);
}

void DesktopReachability::setReachable(bool reachable) {
  if (reachable == reachable_) return;
  reachable_ = reachable;
  // Called after the state is stored, so a listener that asks isReachable() gets the value it was
  // passed.
  if (listener_) listener_(reachable_);
}

Services makeDesktopServices(engine::Engine& engine, const Settings& settings,
                             const std::filesystem::path& storageDirectory,
                             std::shared_ptr<Browser> browser) {
  Services services;
  // An empty directory must stay an empty path, which append() takes as memory only; joined with
  // the name, it would put the file in the working directory.
  services.analytics = std::make_shared<FileAnalytics>(
      storageDirectory.empty() ? std::filesystem::path() : storageDirectory / "analytics.jsonl");
  services.push = std::make_shared<DesktopPush>();
  services.rating = std::make_shared<DesktopRating>(browser, settings.get("store_page"));
  services.social = std::make_shared<DesktopSocial>(browser, postOnEngine(engine));
  auto reachability = std::make_shared<DesktopReachability>(settings.get("network") != "off");
  services.reachability = reachability;
  // The adverts' check holds the reachability weakly, so it does not keep it alive; once that
  // object is gone, the check answers online.
  std::weak_ptr<DesktopReachability> weak = reachability;
  services.adverts = std::make_shared<DesktopAdverts>(engine, [weak] {
    auto r = weak.lock();
    return !r || r->isReachable();
  });
  return services;
}

}  // namespace platform
