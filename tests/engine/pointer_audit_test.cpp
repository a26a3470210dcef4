// The pointer audit that the screen tests run: it must find each kind of
// disagreement between the hand and what a tap does, and nothing else.
#include "tests/support/pointer_audit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/shapes.h"

namespace {

using engine::EventType;

TEST(PointerAudit, ListsEachPartWhoseHandAndTapDisagree) {
  engine::Engine engine;
  int taps = 0;
  auto paint = [](engine::Canvas& c) {
    c.beginPath();
    c.rect({0, 0, 100, 60});
    c.fill(engine::Color::rgb(0x808080));
  };
  auto part = [&](const char* name, double y, bool hand, bool acts) {
    auto o = engine::make<engine::Shape>(engine::Rect{0, 0, 100, 60}, paint);
    o->setName(name);
    o->y = y;
    o->handCursor = hand;
    if (acts) o->on(EventType::Click, "tap", [&](engine::Event&) { ++taps; });
    return o;
  };
  test_support::PointerAudit audit(engine);
  audit.show = [&] {
    while (!engine.stage().children().empty())
      engine.stage().removeChild(engine.stage().children().back().get());
    engine.stage().addChild(part("button", 0, true, true));
    engine.stage().addChild(part("deadHand", 100, true, false));
    engine.stage().addChild(part("bareButton", 200, false, true));
    engine.stage().addChild(part("picture", 300, false, false));
    // A button whose label lies over it but lets taps through to the
    // picture below: the label is a dead part of the button.
    auto labelled = part("labelled", 400, true, true);
    auto label = part("label", 0, false, false);
    label->mouseEnabled = false;
    labelled->addChild(label);
    labelled->mouseChildren = false;
    engine.stage().addChild(labelled);
    auto inert = part("inert", 500, true, true);
    auto text = part("text", 0, false, false);
    text->mouseEnabled = false;
    inert->setHitRect(engine::Rect{0, 0, 20, 20});
    inert->addChild(text);
    engine.stage().addChild(inert);
    engine.stage().addChild(part("below", 500, false, false));
    engine.stage().setChildIndex(engine.stage().childByName("below"), 0);
  };
  audit.observe = [&] { return std::to_string(taps); };

  std::vector<std::string> found = audit.audit("screen");
  std::sort(found.begin(), found.end());
  std::ostringstream all;
  for (const auto& f : found) all << f << '\n';
  EXPECT_EQ(all.str(),
            "screen: bareButton does something under the arrow\n"
            "screen: deadHand shows the hand but does nothing\n"
            "screen: inert/text is drawn as part of inert but a tap there reaches below\n");
}

}  // namespace
