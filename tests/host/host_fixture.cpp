/*
 * Builds and drives a complete game host inside a test, with fake analytics and adverts and a
 * scratch directory for its saves. Starting creates a fresh engine, storage and fakes, then puts
 * the host on the stage; the navigation helpers need that host and reach screens by tapping
 * objects and advancing virtual time. The directory outlives a stop, so a restarted host finds the
 * earlier save, while the fakes begin again empty.
 */
#include "tests/host/host_fixture.h"

#include <stdlib.h>

#include "host/save/save_file.h"

namespace host::test {

ScratchDir::ScratchDir() {
  // mkdtemp overwrites the X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / "quarrowin-host-XXXXXX");
  path_ = ::mkdtemp(pattern.data());
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

int FakeAnalytics::count(const std::string& category) const {
  int n = 0;
  for (const auto& e : events) n += e.category == category ? 1 : 0;
  return n;
}

// Members of a derived fixture are already destroyed here; one whose members the host uses must
// call stop() in its own TearDown.
HostFixture::~HostFixture() { stop(); }

std::filesystem::path HostFixture::defaultModules() {
  return std::filesystem::path(HOST_TEST_MODULES) / "good";
}

void HostFixture::start(const std::filesystem::path& moduleDirectory) {
  engine_ = std::make_unique<engine::Engine>();
  storage_ = std::make_shared<CountingStorage>(dir_.path());
  analytics_ = std::make_shared<FakeAnalytics>();
  adverts_ = std::make_shared<FakeAdverts>();
  HostEnvironment env;
  env.dataDirectory = dir_.path();
  env.moduleDirectory = moduleDirectory;
  env.saveStorage = storage_;
  env.services.analytics = analytics_;
  env.services.adverts = adverts_;
  env.wallClockMs = [] { return 1.7e12; };
  // Runs last, so a test can override any default above, and again on each restart.
  if (configure_) configure_(env);
  host_ = engine::make<HostShell>(std::move(env));
  engine_->stage().addChild(host_);
}

void HostFixture::stop() {
  if (host_) {
    host_->removeFromParent();
    host_.reset();
  }
  engine_.reset();
}

void HostFixture::restart() {
  // Copied before stop() destroys the host that holds it.
  auto modules = host_ ? host_->environment().moduleDirectory : defaultModules();
  stop();
  start(modules);
}

void HostFixture::toTitle() {
  engine_->advanceBy(4300);
  ASSERT_EQ(host_->screenLabel(), "title");
}

void HostFixture::closeNewGamePanel() {
  engine::DisplayObject* panel = find("newGame_panel");
  if (panel && panel->effectivelyVisible()) tap("newGame_panel/closebtn");
}

void HostFixture::chooseLevel(int n, const std::filesystem::path& moduleDirectory) {
  start(moduleDirectory);
  toTitle();
  host_->LangEnter = true;
  ASSERT_TRUE(tap("Titlecontinue34"));
  closeNewGamePanel();
  // Level 40 is in set 1, 41 and 80 in set 2, 81 in set 3.
  int set = n <= 40 ? 1 : n <= 80 ? 2 : 3;
  ASSERT_TRUE(tap("b" + std::to_string(set)));
  ASSERT_TRUE(tap("L" + std::to_string(n)));
  ASSERT_EQ(host_->screenLabel(), "gamepage");
}

engine::DisplayObject* HostFixture::find(const std::string& path) const {
  return host_->findPath(path);
}

bool HostFixture::tap(const std::string& path) {
  engine::DisplayObject* target = find(path);
  if (!target || !target->effectivelyVisible()) return false;
  engine::Rect bounds = target->stageTransform().apply(target->artRect());
  tapAt(bounds.center());
  // True means the tap was sent, not that the target handled it.
  return true;
}

void HostFixture::tapAt(engine::Point p) {
  engine_->pointerDown(p);
  engine_->pointerUp(p);
  engine_->advanceBy(50);
}

amf3::ObjectPtr HostFixture::savedRecord() const {
  SaveFile file(dir_.path());
  ReadResult result = file.read();
  return result.status == ReadStatus::Ok ? result.record : nullptr;
}

void HostFixture::writeSaveFile(const amf3::Object& record) const {
  SaveFile file(dir_.path());
  ASSERT_TRUE(file.write(record));
}

}  // namespace host::test
