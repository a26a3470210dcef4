/*
 * Checks which addresses may be handed to the desktop's browser and how the command for it is
 * built, without starting one. RecordingBrowser stands in for the real thing and notes what it was
 * asked to open.
 */
#include <gtest/gtest.h>

#include "platform/browser.h"

namespace platform {
namespace {

TEST(Browser, CommandIsAnArgumentVectorWithTheAddressWhole) {
  // Shell metacharacters stay inside the one argument: nothing interprets them.
  std::string url = "https://example.com/a?b=1&c=$(rm -rf ~);`x` 'q' \"r\"|s";
  EXPECT_EQ(browserCommand(url), (std::vector<std::string>{"xdg-open", url}));
}

struct UrlCase {
  const char* url;
  bool openable;
};

class UrlTest : public ::testing::TestWithParam<UrlCase> {};

// The test for an address, the command and the browser must agree: a refused address gives an
// empty command, makes open() return false and is not recorded.
TEST_P(UrlTest, OnlyWebAddressesAreHandedOn) {
  EXPECT_EQ(isOpenableUrl(GetParam().url), GetParam().openable);
  EXPECT_EQ(browserCommand(GetParam().url).empty(), !GetParam().openable);
  RecordingBrowser browser;
  EXPECT_EQ(browser.open(GetParam().url), GetParam().openable);
  EXPECT_EQ(browser.opened().size(), GetParam().openable ? 1u : 0u);
}

// The scheme is matched whatever its case, but needs something after it. "--help" would reach
// xdg-open as an option, and the last case shows that a line break spoils an otherwise good
// address.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlTest,
                         ::testing::Values(UrlCase{"https://store.example/app", true},
                                           UrlCase{"HTTP://store.example/app", true},
                                           UrlCase{"http://", false}, UrlCase{"", false},
                                           UrlCase{"--help", false},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"https://a.example/\nsecond", false}));

TEST(Browser, RecordingBrowserKeepsTheOrder) {
  RecordingBrowser browser;
  browser.open("https://one.example");
  browser.open("https://two.example");
  EXPECT_EQ(browser.opened(),
            (std::vector<std::string>{"https://one.example", "https://two.example"}));
  browser.clear();
  EXPECT_TRUE(browser.opened().empty());
}

// Uses an address that is refused, so running the test opens no window.
TEST(Browser, SystemBrowserRefusesWhatItWouldNotHandOn) {
  SystemBrowser browser;
  EXPECT_FALSE(browser.open("file:///etc/passwd"));
}

}  // namespace
}  // namespace platform
