/*
 * Draws the update notice over a dimmed page and keeps it hidden until the version feed names a
 * version newer than the application's own. The constructor builds the parts and starts the
 * request. The answer comes to feedArrived, which either leaves the notice hidden or shows it and
 * wires the store button. alive_ and requestOpen_ tie the request to the notice's lifetime.
 */
#include "host/promotion_wiring/update_notice.h"

#include "engine/localized_text_clip.h"
#include "engine/ui_art.h"
#include "host/host_shell.h"
#include "host/promotion/feed_requests.h"
#include "host/promotion/version_feed.h"
#include "host/widgets.h"

namespace host {

namespace art = engine::art;

UpdateNotice::UpdateNotice(HostShell& host) : engine::Clip(1), host_(host) {
  stop();
  // The position must be set before the art rectangle, which is shifted back by it: -50, -250
  // inside the clip is the corner of the area around it.
  x = 50;
  y = 250;
  // Over the dimmed page, which it keeps from taps while it shows.
  setArtRect({-x, -y, 480, 800});
  setPainter([](engine::Canvas& c, const engine::Clip& self) {
    c.beginPath();
    c.rect(self.artRect());
    c.fill(engine::Color{0, 0, 0, 0.55});
    art::roundedPanel(c, {0, 0, 380, 300}, art::palette::paper, art::palette::wood, 22);
  });
  const engine::Language lang = host_.languge;
  ui::addNamed(
      *this, "txt1",
      ui::text("update_txt1", lang, {20, 24, 300, 70}, ui::textStyle(28, art::palette::red)));
  ui::addNamed(*this, "txt2",
               ui::text("update_txt2", lang, {20, 100, 340, 80},
                        ui::textStyle(22, art::palette::ink, false)));
  auto store = ui::button({90, 200, 200, 70}, art::palette::green, "update_store", lang, 28);
  ui::addNamed(*this, "goStoreBtn", store);
  auto close = ui::paintedClip({320, 4, 56, 56}, 1, [](engine::Canvas& c, const engine::Clip& s) {
    art::closeCross(c, s.artRect(), art::palette::woodDark);
  });
  close->handCursor = true;
  ui::addNamed(*this, "closeBtn", close);

  // 1.-4.
  visible = false;
  version_ = host_.setting("app_version");
  fetcher_ = host_.environment().fetcher;
  // Without a fetcher no request is made, and the notice stays hidden.
  if (fetcher_) {
    request_ =
        promotion::requestVersionFeed(*fetcher_, host_.storageBase, host_.millisecondsSinceStart(),
                                      [this, alive = alive_](std::optional<std::string> newest) {
                                        if (!*alive) return;
                                        // Lowered before the answer is handled, so the destructor
                                        // does not cancel a request that has finished.
                                        requestOpen_ = false;
                                        feedArrived(newest);
                                      });
    requestOpen_ = true;
  }
  close->on(engine::EventType::Click, "closeBtn", [this](engine::Event&) { visible = false; });
}

UpdateNotice::~UpdateNotice() {
  *alive_ = false;
  if (requestOpen_ && fetcher_) fetcher_->cancel(request_);
}

void UpdateNotice::feedArrived(const std::optional<std::string>& newestVersion) {
  // A failed request, a broken document or a version that is not newer: stays hidden.
  if (!newestVersion || !promotion::isNewer(*newestVersion, version_)) return;
  visible = true;
  // The texts were made in the constructor, and the language may have changed before the answer
  // came.
  for (const char* name : {"txt1", "txt2"})
    if (auto* text = dynamic_cast<engine::LocalizedTextClip*>(childByName(name)))
      text->showLanguage(host_.languge);
  // The store button does nothing until a newer version is known. The address is read at the tap,
  // so a later change to _urlStr still counts.
  if (auto* store = childByName("goStoreBtn"))
    store->on(engine::EventType::Click, "goStore",
              [this](engine::Event&) { host_.openAddress(host_._urlStr); });
}

}  // namespace host
