#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// The phone services the host uses, each a small interface. A service the
// platform does not offer is an empty ServiceHandle, whose calls go to the
// service's null object and do nothing.

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Opens the session under the game's tracking identifier, before any record.
  virtual void start(const std::string& trackingId) = 0;
  virtual void screenView(const std::string& name) = 0;
  virtual void event(const std::string& category, const std::string& action,
                     const std::string& label, std::int64_t value) = 0;
  static Analytics& null();
};

class Push {
 public:
  virtual ~Push() = default;
  // Whether notifications can be received at all.
  virtual bool available() const = 0;
  virtual void init(const std::string& appId, const std::string& sender, bool flag) = 0;
  static Push& null();
};

class Rating {
 public:
  virtual ~Rating() = default;
  // The service's own text (usually empty), then the prompt's title and message.
  virtual void create(const std::string& serviceText, const std::string& title,
                      const std::string& message) = 0;
  virtual void setAutoPrompt(bool enabled) = 0;
  // Whether the current version has been rated.
  virtual bool wasRated() const = 0;
  virtual void prompt(const std::string& title, const std::string& message) = 0;
  virtual void openRatingPage() = 0;
  static Rating& null();
};

enum class LoginResult { LoggedIn, Cancelled, Failed };
enum class ShareResult { Finished, Cancelled, Failed };

struct ShareRequest {
  std::string title;
  std::string text;
  std::string link;
  std::string picture;
};

class Social {
 public:
  virtual ~Social() = default;
  virtual bool isSupported() const = 0;
  virtual void init(const std::string& appId) = 0;
  virtual bool isLoggedIn() const = 0;
  // The answer comes later, on the main thread.
  virtual void login(const std::string& permission, std::function<void(LoginResult)> done) = 0;
  virtual void share(const ShareRequest& request, std::function<void(ShareResult)> done) = 0;
  static Social& null();
};

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual bool isReachable() const = 0;
  // Called with the new state whenever it changes; replaces an earlier one.
  virtual void onChange(std::function<void(bool reachable)> listener) = 0;
  static Reachability& null();
};

struct AdvertListeners {
  std::function<void()> onScreenPresented;  // a full-screen advert covers the game
  std::function<void()> onScreenDismissed;  // it was closed
  std::function<void()> onRewarded;         // a rewarded video earned its reward
};

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void initialise(const std::string& bannerUnit) = 0;
  virtual void setListeners(AdvertListeners listeners) = 0;
  virtual void showBanner() = 0;
  // Failures (no advert, no network) are silent: nothing is shown or sent.
  virtual void loadInterstitial(const std::string& unit, bool showWhenLoaded) = 0;
  virtual void loadRewardedVideo(const std::string& unit, bool showWhenLoaded) = 0;
  static Adverts& null();
};

// A service that may be missing: calls through an empty handle reach the null
// object.
template <class Service>
class ServiceHandle {
 public:
  ServiceHandle() = default;
  template <class Derived>
  requires std::derived_from<Derived, Service> ServiceHandle(std::shared_ptr<Derived> service)
      : service_(std::move(service)) {}  // NOLINT
  bool offered() const { return service_ != nullptr; }
  Service& operator*() const { return service_ ? *service_ : Service::null(); }
  Service* operator->() const { return &**this; }
  const std::shared_ptr<Service>& get() const { return service_; }

 private:
  std::shared_ptr<Service> service_;
};

struct Services {
  ServiceHandle<Analytics> analytics;
  ServiceHandle<Push> push;
  ServiceHandle<Rating> rating;
  ServiceHandle<Social> social;
  ServiceHandle<Reachability> reachability;
  ServiceHandle<Adverts> adverts;
};

}  // namespace platform
