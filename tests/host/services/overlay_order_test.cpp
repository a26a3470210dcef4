// Whatever opens in whatever order, the overlays keep one stacking order, and
// the exit panel shows above everything open, the full-screen advert included.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/panels/cost_panels.h"
#include "host/panels/house_adverts.h"
#include "host/services/pause_and_exit.h"
#include "platform/desktop_services.h"
#include "tests/host/host_fixture.h"

namespace host::test {
namespace {

// An overlay to open, and the object the stack shows it by.
struct Opening {
  // Used in failure messages and also to compare the drawn order with the expected one, so the
  // names have to differ.
  const char* name;
  std::function<void(HostShell&, platform::DesktopAdverts&)> open;
  std::function<engine::DisplayObject*(HostShell&, platform::DesktopAdverts&)> shown;
};

// The hint panel stands for the cost panels. It is opened with whatever balance the start gives,
// since both of its frames show the same container.
const Opening kCostPanel{
    "cost panel",
    [](HostShell& h, platform::DesktopAdverts&) { h.deductHintPuzzleCoins(1, 1, [](bool) {}); },
    [](HostShell& h, platform::DesktopAdverts&) -> engine::DisplayObject* {
      return &h.costPanels().mcHintPuzzleContainer();
    }};
const Opening kCoinsPanel{
    "coins panel", [](HostShell& h, platform::DesktopAdverts&) { h.earnCoins(); },
    [](HostShell& h, platform::DesktopAdverts&) { return h.findPath("mcEarnCoins"); }};
// Made visible directly instead of by cutting the network, because only its place in the stack
// matters here.
const Opening kNoNetwork{
    "no-network popup",
    [](HostShell& h, platform::DesktopAdverts&) { h.findPath("internetPopup")->visible = true; },
    [](HostShell& h, platform::DesktopAdverts&) { return h.findPath("internetPopup"); }};
const Opening kPause{"pause popup", [](HostShell& h, platform::DesktopAdverts&) { h.userIdele(); },
                     [](HostShell& h, platform::DesktopAdverts&) -> engine::DisplayObject* {
                       return &h.pauseAndExit().popupMc();
                     }};
const Opening kAdvert{
    "full-screen advert",
    [](HostShell&, platform::DesktopAdverts& a) { a.loadInterstitial("interstitial", true); },
    [](HostShell&, platform::DesktopAdverts& a) { return a.panel(); }};
const Opening kExit{"exit panel",
                    [](HostShell& h, platform::DesktopAdverts&) { h.buttonPressed(); },
                    [](HostShell& h, platform::DesktopAdverts&) -> engine::DisplayObject* {
                      return &h.pauseAndExit().exit_panel();
                    }};

// Bottom to top, as the player must see them.
const std::vector<const Opening*> kOrder = {&kCostPanel, &kNoNetwork, &kPause, &kAdvert, &kExit};

struct Sequence {
  const char* name;
  // Pointers to the constants above. The test looks them up by address, so a copy of an Opening
  // would not be found.
  std::vector<const Opening*> opened;  // in the order the player meets them
};

// gtest finds this by its name and prints the sequence's name instead of its raw bytes.
void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }

const Sequence kSequences[] = {
    {"ExitOverAnAdvertThatCameFirst", {&kAdvert, &kExit}},
    {"AdvertAfterTheExitPanelStaysUnderIt", {&kExit, &kAdvert}},
    {"PauseAfterTheExitPanelStaysUnderIt", {&kExit, &kPause}},
    {"ExitOverTheCoinsPanel", {&kCoinsPanel, &kExit}},
    {"EverythingInTurn", {&kCostPanel, &kCoinsPanel, &kNoNetwork, &kPause, &kAdvert, &kExit}},
    {"EverythingBackwards", {&kExit, &kAdvert, &kPause, &kNoNetwork, &kCoinsPanel, &kCostPanel}},
};

class OverlayOrder : public HostFixture, public ::testing::WithParamInterface<Sequence> {
 protected:
  // configure_ has to be set before start(), which uses it to put the adverts into the host's
  // environment. The house adverts come after start() because they need both the host and
  // adverts_. The walk ends past the title, where the sequences begin.
  void SetUp() override {
    configure_ = [this](HostEnvironment& env) {
      adverts_ = std::make_shared<platform::DesktopAdverts>(*engine_);
      env.services.adverts = adverts_;
      env.settings.set("banerads", "banner");
    };
    start();
    placeHouseAdverts(*host_, *adverts_);
    toTitle();
    host_->LangEnter = true;
    ASSERT_TRUE(tap("Titlecontinue34"));
  }
  // Where an object is drawn among everything on the stage: later is higher.
  int drawingIndex(const engine::DisplayObject* target) const {
    int index = 0, found = -1;
    // A lambda cannot name itself, so it is handed to itself as the first argument to recurse.
    auto visit = [&](auto& self, const engine::DisplayObject& o) -> void {
      if (&o == target) found = index;
      ++index;
      for (const auto& child : o.children()) self(self, *child);
    };
    visit(visit, engine_->stage());
    return found;
  }

  std::shared_ptr<platform::DesktopAdverts> adverts_;
};

TEST_P(OverlayOrder, OpenedInAnyOrderTheyStackInOneOrder) {
  for (const Opening* o : GetParam().opened) {
    o->open(*host_, *adverts_);
    // Lets some time pass between openings, so that each overlay settles before the next one
    // arrives.
    engine_->advanceBy(50);
  }
  std::vector<std::pair<int, std::string>> stack;  // drawing index, name
  for (const Opening* o : GetParam().opened) {
    engine::DisplayObject* shown = o->shown(*host_, *adverts_);
    ASSERT_NE(shown, nullptr) << o->name;
    // Being covered is allowed, being closed is not: a later opening must not hide an earlier
    // overlay.
    EXPECT_TRUE(shown->effectivelyVisible()) << o->name;
    stack.emplace_back(drawingIndex(shown), o->name);
  }
  // Pairs sort by drawing index first, which puts the stack from bottom to top.
  std::sort(stack.begin(), stack.end());
  std::vector<std::string> expected;
  // Keeps the order of kOrder and drops what was not opened. Opening the exit panel and then the
  // advert still expects the advert first and the exit panel last.
  for (const Opening* o : kOrder)
    if (std::find(GetParam().opened.begin(), GetParam().opened.end(), o) != GetParam().opened.end())
      expected.push_back(o->name);
  std::vector<std::string> drawn;
  // The coins panel is not part of kOrder, so it is left out here and checked by itself below.
  for (const auto& [index, name] : stack)
    if (std::find(expected.begin(), expected.end(), name) != expected.end()) drawn.push_back(name);
  EXPECT_EQ(drawn, expected);
  // The coins panel lies between the cost panels and everything above them.
  if (std::find(GetParam().opened.begin(), GetParam().opened.end(), &kCoinsPanel) !=
      GetParam().opened.end()) {
    const int coins = drawingIndex(kCoinsPanel.shown(*host_, *adverts_));
    // The cost panel and the pause popup may not have been opened in this sequence. Their indexes
    // still count, because they stay on the stage while hidden.
    EXPECT_GT(coins, drawingIndex(kCostPanel.shown(*host_, *adverts_)));
    EXPECT_LT(coins, drawingIndex(kExit.shown(*host_, *adverts_)));
    EXPECT_LT(coins, drawingIndex(kPause.shown(*host_, *adverts_)));
  }
  // The banner stays under the full-screen advert and the exit panel.
  ASSERT_NE(adverts_->banner(), nullptr);
  // Checked for every sequence, since the banner does not depend on what was opened.
  EXPECT_LT(drawingIndex(adverts_->banner()), drawingIndex(kExit.shown(*host_, *adverts_)));
}

// The sequence names become test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, OverlayOrder, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host::test
