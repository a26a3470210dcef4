/*
 * Checks a table of named string settings filled from built-in defaults, then the environment,
 * then the command line, with later sources winning. The environment is passed in as a lookup
 * function, so tests use a map instead of real variables. Bad assignments come back as error texts
 * or false, while get() throws for an unknown name.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/settings.h"

namespace platform {
namespace {

// The returned function owns the map, so it stays valid after the argument is gone. A missing name
// gives nullopt, which differs from a variable set to empty text.
Environment table(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(Settings, DefaultsCoverEveryConfiguredValueWithNoKeyCompiledIn) {
  Settings settings;
  EXPECT_EQ(settings.get("storage_base"), "https://storage.quarrowin.example/Quarrowin");
  EXPECT_EQ(settings.get("app_id"), "air.com.quarrowin.escape");
  EXPECT_EQ(settings.get("app_version"), "1.4");
  EXPECT_EQ(settings.get("module_public_key"), "");
  EXPECT_EQ(settings.getInt("frame_rate", 0), 24);
  EXPECT_EQ(settings.getInt("download_deadline_s", 0), 600);
  EXPECT_EQ(settings.getInt("download_min_rate", 0), 100);
  for (const char* key :
       {"ca_file", "store_page", "walkthrough_base", "banerads", "videoads", "Rewaredvideoads",
        "analytics_id", "push_app_id", "push_sender", "social_app_id", "share_image_url"})
    EXPECT_TRUE(settings.has(key)) << key;
  EXPECT_THROW(settings.get("no_such_key"), std::out_of_range);
}

TEST(Settings, CommandLineBeatsEnvironmentBeatsDefault) {
  Settings settings;
  settings.applyEnvironment(table({{"QUARROWIN_STORAGE_BASE", "https://env.example/base"},
                                   {"QUARROWIN_APP_VERSION", "2.0"},
                                   {"QUARROWIN_REWAREDVIDEOADS", "env-unit"}}));
  // Both spellings are covered: "--set" with the assignment as the next argument, and "--set="
  // with it attached. Either way the arguments used are removed from args.
  std::vector<std::string> args = {"--headless", "--set", "storage_base=https://cli.example/b",
                                   "--set=frame_rate=30", "shot.png"};
  EXPECT_TRUE(settings.takeCommandLine(args).empty());
  EXPECT_EQ(settings.get("storage_base"), "https://cli.example/b");
  EXPECT_EQ(settings.get("app_version"), "2.0");
  EXPECT_EQ(settings.get("Rewaredvideoads"), "env-unit");
  EXPECT_EQ(settings.getInt("frame_rate", 0), 30);
  EXPECT_EQ(settings.get("app_id"), "air.com.quarrowin.escape");
  // The other arguments are left for the caller.
  EXPECT_EQ(args, (std::vector<std::string>{"--headless", "shot.png"}));
}

TEST(Settings, BadAssignmentsAreReportedAndChangeNothing) {
  Settings settings;
  // Four mistakes give four errors: an unknown name, no equals sign, an empty name, and a last
  // "--set" with nothing after it. All are still removed from args.
  std::vector<std::string> args = {
      "--set", "storage_bsae=https://typo.example", "--set=novalue", "--set", "=x", "--set"};
  auto errors = settings.takeCommandLine(args);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("unknown setting \"storage_bsae\""), std::string::npos);
  EXPECT_EQ(settings.get("storage_base"), "https://storage.quarrowin.example/Quarrowin");
  EXPECT_TRUE(args.empty());
  EXPECT_FALSE(settings.set("storage_bsae", "x"));
  EXPECT_FALSE(settings.has("storage_bsae"));
}

TEST(Settings, ValuesMayContainEqualsSignsAndBeEmpty) {
  Settings settings;
  // Only the first equals sign separates name from value, so "?a=1&b=2" survives whole.
  EXPECT_EQ(settings.applyAssignment("store_page=https://s.example/?a=1&b=2"), "");
  EXPECT_EQ(settings.get("store_page"), "https://s.example/?a=1&b=2");
  EXPECT_EQ(settings.applyAssignment("banerads="), "");
  EXPECT_EQ(settings.get("banerads"), "");
  // Empty text is not a number, so the fallback -1 is returned.
  EXPECT_EQ(settings.getInt("banerads", -1), -1);
}

TEST(Settings, EnvironmentNamesAreUpperCased) {
  EXPECT_EQ(Settings::environmentName("module_public_key"), "QUARROWIN_MODULE_PUBLIC_KEY");
  // Upper-casing drops the case of the name, so names differing only in case would share one
  // variable.
  EXPECT_EQ(Settings::environmentName("Rewaredvideoads"), "QUARROWIN_REWAREDVIDEOADS");
}

}  // namespace
}  // namespace platform
