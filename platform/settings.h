#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace platform {

// One configured value and its default.
struct SettingDefault {
  const char* key;
  const char* value;
};

// Every configured value of the application with its default. No secret is
// compiled in: identifiers and keys default to placeholders or nothing.
// Adding a setting is one line here.
inline constexpr SettingDefault kSettingDefaults[] = {
    {"storage_base", "https://storage.quarrowin.example/Quarrowin"},
    {"ca_file", ""},
    // Hex Ed25519 public key for downloaded level modules; empty refuses them all.
    {"module_public_key", ""},
    {"app_id", "air.com.quarrowin.escape"},
    {"app_version", "1.4"},
    {"store_page", "https://store.quarrowin.example/apps/air.com.quarrowin.escape"},
    // Store pages of other games are store_base followed by their store identifier.
    {"store_base", "https://store.quarrowin.example/apps/"},
    {"store_search", "https://store.quarrowin.example/search?q=Quarrowin"},
    // The game the new-game panel and the out-now button name before any feed.
    {"gameNameAir", "air.com.quarrowin.lanternhall"},
    {"outnow_airId", "air.com.quarrowin.lanternhall"},
    {"walkthrough_base", "https://www.quarrowin.example/walkthrough/"},
    {"banerads", "quarrowin-house-banner"},
    {"videoads", "quarrowin-house-interstitial"},
    {"Rewaredvideoads", "quarrowin-house-rewarded"},
    {"analytics_id", ""},
    {"push_app_id", ""},
    {"push_sender", ""},
    {"social_app_id", ""},
    {"share_image_url", "https://storage.quarrowin.example/Quarrowin/title.png"},
    {"frame_rate", "24"},
    // Every download ends when it has not finished in this many seconds, or when it brings
    // fewer than this many bytes a second over a minute; 0 turns either rule off.
    {"download_deadline_s", "600"},
    {"download_min_rate", "100"},
    // "off" makes the desktop report no network.
    {"network", "on"},
};

// The settings table, filled with the defaults, then overridden at start-up by
// the environment (QUARROWIN_<KEY>, upper-cased) and then by the command line
// (--set key=value), which wins.
class Settings {
 public:
  Settings();

  // Unknown keys throw std::out_of_range: a typo in code must not read "".
  const std::string& get(std::string_view key) const;
  int getInt(std::string_view key, int fallback) const;
  double getDouble(std::string_view key, double fallback) const;
  bool has(std::string_view key) const;
  // False (and nothing changes) for an unknown key.
  bool set(std::string_view key, std::string value);
  const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

  // Applies QUARROWIN_<KEY> for every known key.
  void applyEnvironment(const Environment& environment);
  // Applies one "key=value"; returns an error message, empty on success.
  std::string applyAssignment(std::string_view assignment);
  // Takes "--set key=value" and "--set=key=value" out of args, applying each;
  // the other arguments stay. Returns one message per bad assignment.
  std::vector<std::string> takeCommandLine(std::vector<std::string>& args);

  static std::string environmentName(std::string_view key);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
