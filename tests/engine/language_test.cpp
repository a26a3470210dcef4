/*
 * Checks the language value type, then how localized texts take their language from the tree
 * around them. A text shows the language of its nearest enclosing scope once it is on the stage.
 * Changing a scope's field tells nobody: a text picks the change up when it is added again, or
 * when announceLanguageChange runs on a root above it. The texts are filled by words(), where each
 * translation is its language's own label, so the string shown names the language in use.
 */
#include "engine/language.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/localized_text_clip.h"

namespace {

using engine::Language;
using engine::LocalizedTextClip;

TEST(Language, IsOneOfTheTwentyLabelsInButtonOrder) {
  for (int n = 1; n <= engine::kLanguageCount; ++n) {
    auto byButton = Language::fromButton(n);
    ASSERT_TRUE(byButton);
    EXPECT_EQ(byButton->button(), n);
    const std::string& label = byButton->label();
    // Buttons count from 1 and the table from 0, so button 18 is entry 17, Chinesesimplified.
    EXPECT_EQ(label, engine::kLanguageLabels[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(Language::fromLabel(label), byButton);
    EXPECT_TRUE(*byButton == label);
  }
  EXPECT_EQ(Language{}.label(), "english");
  EXPECT_EQ(Language::fromButton(18)->label(), "Chinesesimplified");
  // Labels match whole and by case: a capital letter or a trailing space is enough to give no
  // language.
  for (const char* bad : {"", "English", "klingon", "english "})
    EXPECT_FALSE(Language::fromLabel(bad)) << bad;
  for (int bad : {0, 21, -1}) EXPECT_FALSE(Language::fromButton(bad)) << bad;
  std::ostringstream s;
  s << *Language::fromLabel("dutch");
  EXPECT_EQ(s.str(), "dutch");
}

engine::Translations words() {
  engine::Translations t{};
  // Reads the label table at each index of t, so the two must agree in length and order.
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = engine::kLanguageLabels[i];
  return t;
}

// A part of the tree that shows one language, as the host and a level do.
class Scope : public engine::Clip, public engine::LanguageScope {
 public:
  Language language;
  Language displayLanguage() const override { return language; }
};

class LanguageScopeTest : public testing::Test {
 protected:
  engine::Engine engine;
  std::shared_ptr<LocalizedTextClip> text(const std::string& name,
                                          const char* language = "korean") {
    auto t = engine::make<LocalizedTextClip>(words(), language, engine::Rect{0, 0, 10, 10},
                                             engine::TextStyle{});
    t->setName(name);
    return t;
  }
  // Searches below direct children too: levelText is found from the host although it sits inside
  // the level. A text that is not there gives "(none)", so the check fails with a readable value.
  static std::string shown(const engine::DisplayObject& root, const std::string& path) {
    auto* t = root.find<LocalizedTextClip>(path);
    return t ? t->textShown() : "(none)";
  }
};

TEST_F(LanguageScopeTest, ATextOnTheStageShowsItsNearestScopesLanguage) {
  auto host = engine::make<Scope>();
  host->language = *Language::fromLabel("german");
  auto level = engine::make<Scope>();
  level->language = *Language::fromLabel("greek");
  host->addChild(text("hostText"));
  host->addChild(level);
  level->addChild(text("levelText"));
  auto loose = text("loose");
  EXPECT_EQ(shown(*host, "hostText"), "korean") << "off the stage: the language it was made in";
  // Puts the whole subtree on the stage in one go. levelText has two scopes above it, and the
  // nearer one, greek, wins over the host's german.
  engine.stage().addChild(host);
  engine.stage().addChild(loose);
  EXPECT_EQ(shown(*host, "hostText"), "german");
  EXPECT_EQ(shown(*host, "levelText"), "greek");
  EXPECT_EQ(loose->textShown(), "korean") << "outside every scope";

  // Shown again after a change: the scope's language of now, with no announcement.
  level->language = *Language::fromLabel("malay");
  auto* levelText = level->childByName("levelText");
  // The returned pointer keeps the text alive while it has no parent; adding it back counts as a
  // new arrival on the stage.
  auto held = level->removeChild(levelText);
  EXPECT_EQ(shown(*host, "levelText"), "(none)");
  level->addChild(held);
  EXPECT_EQ(shown(*host, "levelText"), "malay");
  // Made later on a frame of a clip (a hint's open text, made long after the
  // scene was built with the old language).
  auto hint = engine::make<engine::Clip>(2);
  hint->stop();
  hint->place("hintText", 2, 2, [this] { return text("hintText", "english"); });
  level->addChild(hint);
  level->language = *Language::fromLabel("polish");
  // Reaching frame 2 builds the text, after the scope has turned polish, so the english it is made
  // with must give way at once.
  hint->gotoAndStop(2);
  EXPECT_EQ(shown(*hint, "hintText"), "polish");
}

TEST_F(LanguageScopeTest, AnAnnouncementReframesEveryTextBelowItsRootAndRunsThePanelsListeners) {
  auto host = engine::make<Scope>();
  auto panel = engine::make<engine::Clip>(3);
  panel->stop();
  auto numbered = text("continue");
  numbered->followLanguage(false);  // framed by a button's number
  panel->addChild(text("title"));
  panel->addChild(numbered);
  auto hidden = engine::make<engine::DisplayObject>();
  hidden->visible = false;
  hidden->addChild(text("inside"));
  panel->addChild(hidden);
  host->addChild(panel);
  auto other = engine::make<engine::DisplayObject>();
  host->addChild(other);
  other->addChild(text("elsewhere"));
  std::vector<std::string> heard;
  panel->on(engine::EventType::LanguageChanged, "panel", [&](engine::Event& e) {
    heard.push_back(static_cast<engine::DisplayObject*>(e.currentTarget) == panel.get() ? "panel"
                                                                                        : "?");
    panel->gotoAndStop(3);
  });
  engine.stage().addChild(host);
  // This text does not follow the scope, so it is set by hand. Button 4 is french, and it must
  // stay french through all the announcements below.
  numbered->showLanguage(*Language::fromButton(4));
  ASSERT_EQ(shown(*host, "title"), "english");

  const char* sequence[] = {"japanese", "arabic", "english", "russian"};
  for (const char* label : sequence) {
    SCOPED_TRACE(label);
    host->language = *Language::fromLabel(label);
    engine::announceLanguageChange(*panel);
    EXPECT_EQ(shown(*host, "title"), label);
    EXPECT_EQ(shown(*host, "inside"), label) << "a hidden text is ready for its showing";
    EXPECT_EQ(shown(*host, "continue"), "french");
    EXPECT_EQ(panel->currentFrame(), 3);
    // Back to frame 1, so that finding frame 3 on the next pass proves the listener ran again.
    panel->gotoAndStop(1);
  }
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(shown(*host, "elsewhere"), "english") << "outside the announced part";
  // From the stage the announcement also reaches the panel's sibling, which goes from english
  // straight to the last language set.
  engine::announceLanguageChange(engine.stage());
  EXPECT_EQ(shown(*host, "elsewhere"), "russian");
}

}  // namespace
