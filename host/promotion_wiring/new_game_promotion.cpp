/*
 * Fetches the new-game feed, keeps the announcement and its two pictures in the save record, and
 * shows them on the title's button and the level select's panel. A feed with a new stamp resets
 * the panel's counters and starts the downloads. A picture that passes the size check goes through
 * decoder_, comes back in the frame event and is cached as text, from which the screens rebuild
 * it. Downloads and page changes can come in either order, so the show methods return early when
 * the picture, page or clip is missing.
 */
#include "host/promotion_wiring/new_game_promotion.h"

#include <algorithm>

#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "host/host_shell.h"
#include "host/panels/promotions.h"
#include "host/promotion/feed_picture.h"
#include "host/promotion/feed_requests.h"
#include "host/promotion/picture_decoder.h"

namespace host {

namespace {

// The icon's box in the out-now button's own coordinates.
constexpr double kIconX = 8;
constexpr double kIconY = 50;
constexpr double kIconSide = 120;

// Replaces the holder's picture (a child named "picture") with this one.
void placePicture(engine::DisplayObject& holder, const engine::PixelImage& image,
                  engine::Rect box) {
  if (auto* old = holder.childByName("picture")) old->removeFromParent();
  if (auto* stand_in = holder.childByName("placeholder")) stand_in->visible = false;
  // The bitmap gets its own shared copy of the image, since the callers pass a local one that ends
  // with their call.
  auto bitmap = engine::make<engine::Bitmap>(std::make_shared<const engine::PixelImage>(image));
  bitmap->setArtRect({0, 0, box.w, box.h});
  bitmap->x = box.x;
  bitmap->y = box.y;
  bitmap->mouseEnabled = false;
  bitmap->setName("picture");
  holder.addChild(bitmap);
}

// Null when the key is missing or holds something other than text. The pointer leads into the
// record, so copy the text before changing that key.
const std::string* savedText(const amf3::Object& record, const char* key) {
  const amf3::Value* value = record.get(key);
  return value && value->isString() ? &value->asString() : nullptr;
}

}  // namespace

// Level 0 with the label "outnow" sends "outnow===0", "LevelNum0" and 0.
void sendMoreGamesEvent(const HostShell& host, int levelNumber, const std::string& label) {
  std::string n = std::to_string(levelNumber);
  host.analyticsEvent("Quarrowin-MoreGamesClicked", label + "===" + n, "LevelNum" + n, levelNumber);
}

NewGamePromotion::NewGamePromotion(HostShell& host) : host_(host) {
  // Decoded pictures are taken in on the game's thread, once a frame.
  host_.on(engine::EventType::EnterFrame, "promotion.pictures",
           [this](engine::Event&) { decoder_.deliver(); });
}

// The frame handler captures this object, so it has to come off the host here. alive_ is lowered
// before the cancelling, so a download callback that still runs returns before it touches a
// member.
NewGamePromotion::~NewGamePromotion() {
  host_.off(engine::EventType::EnterFrame, "promotion.pictures");
  *alive_ = false;
  if (auto* fetcher = host_.environment().fetcher)
    for (platform::FetchId id : pending_) fetcher->cancel(id);
}

void NewGamePromotion::forget(platform::FetchId id) { std::erase(pending_, id); }

bool NewGamePromotion::onScreen(const char* label) const { return host_.screenLabel() == label; }

void NewGamePromotion::load_newgamefun() {
  auto* fetcher = host_.environment().fetcher;
  if (!fetcher) return;
  // The callback needs the request's id, which is known only once the request call has returned.
  // Both sides therefore share this box, and it is filled in afterwards.
  auto id = std::make_shared<platform::FetchId>(0);
  *id = promotion::requestNewGameFeed(
      *fetcher, host_.storageBase, host_.millisecondsSinceStart(),
      [this, id, alive = alive_](std::optional<promotion::NewGameAnnouncement> feed) {
        if (!*alive) return;
        forget(*id);
        // A failed request or a document that does not parse changes nothing.
        if (feed) processXML(*feed);
      });
  // The id stays listed until the answer comes, so that the destructor can cancel what is still
  // open.
  pending_.push_back(*id);
}

void NewGamePromotion::processXML(const promotion::NewGameAnnouncement& feed) {
  // This comes before the stamp check, so a feed that names this very application hides the panel
  // even when it carries no stamp.
  if (feed.NewAirId == host_.Airid)
    if (auto panel = panel_.lock()) panel->visible = false;
  // A feed without a stamp announces nothing: taking it would reset the panel's counters
  // and forget the announced game.
  if (feed.timestr.empty()) return;
  // Stamps are only tested for being different, not for being later: any change counts as a new
  // announcement.
  if (feed.timestr != host_.timeString) {
    host_.outnow_airId = feed.outnow_airId;
    host_.timeString = feed.timestr;
    host_.gameNameAir = feed.NewAirId;
    // The closings and the opened flag belong to the previous announcement. Resetting them lets
    // the panel be offered again.
    host_.newgame_num = 0;
    host_.newgame_opened = false;
    amf3::Object& record = *host_.sharedobj3;
    record.set("outnow_airId", host_.outnow_airId);
    record.set("timeString", host_.timeString);
    record.set("gameNameAir", host_.gameNameAir);
    record.set("newgame_num", host_.newgame_num);
    record.set("newgame_opened", host_.newgame_opened);
    host_.storeData1();
    downloadPicture(feed.Newimgurl622, true);
    downloadPicture(feed.Newimgurl144, false);
  } else {
    // The announcement is already known, so nothing is downloaded and the pictures come from the
    // record. A key that is missing there leaves the host's field as it was.
    const amf3::Object& record = *host_.sharedobj3;
    if (const std::string* icon = savedText(record, "encoded1")) host_.encoded1 = *icon;
    if (const std::string* banner = savedText(record, "encoded2")) host_.encoded2 = *banner;
  }
}

// Downloads one picture, the banner or the icon, and passes it through the header check and the
// decoder to pictureDecoded. An empty address starts nothing.
void NewGamePromotion::downloadPicture(const std::string& url, bool banner) {
  auto* fetcher = host_.environment().fetcher;
  if (!fetcher || url.empty()) return;
  const promotion::PictureSize size = banner ? promotion::kBannerSize : promotion::kIconSize;
  auto id = std::make_shared<platform::FetchId>(0);
  platform::FetchOptions options;
  options.maxBodyBytes = promotion::kPictureDownloadLimit;
  platform::FetchCallbacks callbacks;
  // The flag serves as index, 0 for the icon and 1 for the banner. If a second banner download
  // raises the count from 1 to 2 while the first is still under way, the first one's round no
  // longer matches and its result is dropped.
  const unsigned round = ++pictureRound_[banner];
  callbacks.onComplete = [this, id, banner, size, round, alive = alive_](
                             long, std::vector<std::uint8_t> bytes) {
    if (!*alive) return;
    forget(*id);
    // Not a picture, broken, too large or of other dimensions than the cache holds: the
    // previous picture stays cached.
    auto header = promotion::readPictureHeader(bytes);
    // The header alone is enough to turn away a picture of the wrong size, before the cost of
    // decoding it.
    if (!header || header->width != size.width || header->height != size.height) return;
    // This callback does not look at alive_. It relies on decoder_ being the last member and so
    // the first to be destroyed.
    decoder_.decode(std::move(bytes), size,
                    [this, banner, round](std::optional<std::string> cacheText) {
                      if (cacheText && round == pictureRound_[banner])
                        pictureDecoded(banner, *cacheText);
                    });
  };
  callbacks.onError = [this, id, alive = alive_](const std::string&) {
    if (*alive) forget(*id);
  };
  *id = fetcher->get(promotion::withCacheDefeatingQuery(url, host_.millisecondsSinceStart()),
                     options, std::move(callbacks));
  pending_.push_back(*id);
}

// Saves before showing, because the show methods read the picture back from the host and the
// record.
void NewGamePromotion::pictureDecoded(bool banner, const std::string& cacheText) {
  if (banner) {
    savePicture("encoded2", cacheText);
    if (host_.Airid != host_.gameNameAir) showBanner(false);
  } else {
    savePicture("encoded1", cacheText);
    retriveImge();
  }
}

// Keeps the host's field and the record in step. Any key other than "encoded1" goes to the
// banner's field.
void NewGamePromotion::savePicture(const char* key, const std::string& cacheText) {
  (std::string_view(key) == "encoded1" ? host_.encoded1 : host_.encoded2) = cacheText;
  host_.sharedobj3->set(key, cacheText);
  host_.storeData1();
}

void NewGamePromotion::titleEntered(std::shared_ptr<engine::Clip> outNowButton) {
  // Held weakly: when the title's clip is gone, lock() gives null and retriveImge returns.
  outNow_ = outNowButton;
  outNowButton->on(engine::EventType::Click, "outnow", [this](engine::Event&) { outNowClicked(); });
  if (savedText(*host_.sharedobj3, "encoded1")) retriveImge();
}

// The button is made visible last, so a missing or unreadable icon leaves it as it was.
void NewGamePromotion::retriveImge() {
  if (!host_.encoded1 || !onScreen("title")) return;
  auto button = outNow_.lock();
  if (!button) return;
  auto picture = promotion::pictureFromCacheText(*host_.encoded1, promotion::kIconSize);
  if (!picture) return;
  placePicture(*button, *picture, {kIconX, kIconY, kIconSide, kIconSide});
  button->visible = true;
}

void NewGamePromotion::retriveImge1() { showBanner(true); }

// The banner into the panel's Mc. From the panel rule the panel is shown and the rule
// decides; a banner that arrives later is shown only where the rule would show the panel,
// so the run of the first visit never sees it.
void NewGamePromotion::showBanner(bool fromRule) {
  // The application does not advertise itself.
  if (host_.Airid == host_.gameNameAir) return;
  // The record's banner takes precedence over the one held by the host, which serves only when the
  // record has none.
  if (const std::string* saved = savedText(*host_.sharedobj3, "encoded2")) host_.encoded2 = *saved;
  if (!host_.encoded2) return;
  if (!onScreen("levelselect")) return;
  auto panel = panel_.lock();
  if (!panel) return;
  auto picture = promotion::pictureFromCacheText(*host_.encoded2, promotion::kBannerSize);
  if (!picture) return;
  auto* holder = panel->childByName("Mc");
  if (!holder) return;
  engine::Rect box = holder->artRect();
  placePicture(*holder, *picture, {0, 0, box.w, box.h});
  // These are the conditions of newGamePanelRule. After three closings a late banner is still
  // placed in the holder, but the panel is not shown for it.
  bool offered = !host_.newgame_var && host_.newgame_num < 3 && !host_.newgame_opened;
  if (fromRule || offered) panel->visible = true;
}

// A fresh panel is hidden and its buttons wired before the rule runs, since the rule may show it
// at once.
void NewGamePromotion::levelSelectEntered(std::shared_ptr<engine::Clip> newGamePanel) {
  panel_ = newGamePanel;
  newGamePanel->visible = false;
  if (auto* play = newGamePanel->childByName("play_Game"))
    play->on(engine::EventType::Click, "play_Game", [this](engine::Event&) { play_Game(); });
  if (auto* close = newGamePanel->childByName("closebtn"))
    close->on(engine::EventType::Click, "closebtn", [this](engine::Event&) { closebtn(); });
  newGamePanelRule();
}

void NewGamePromotion::newGamePanelRule() {
  auto panel = panel_.lock();
  if (panel) {
    if (auto* play = dynamic_cast<engine::LocalizedTextClip*>(panel->childByName("play_Game")))
      play->showLanguage(host_.languge);
    panel->visible = false;
  }
  // The first visit only marks itself in the record and returns, with the panel left hidden.
  if (!host_.newGift) {
    host_.newgame_var = true;
    host_.newGift = true;
    host_.sharedobj3->set("newgame_var", host_.newgame_var);
    host_.sharedobj3->set("newGift", host_.newGift);
    host_.storeData1();
    return;
  }
  // closebtn adds 1 for each closing, so the third one ends the offers until a feed with a new
  // stamp sets the count back to 0.
  if (host_.newgame_num < 3 && !host_.newgame_opened) {
    if (savedText(*host_.sharedobj3, "encoded2")) retriveImge1();
    // Must follow retriveImge1, which makes the panel visible whatever newgame_var says. This line
    // has the final word.
    if (panel) panel->visible = !host_.newgame_var;
  }
}

// With no game announced, the store search opens instead, and the event carries "store" in place
// of the caller's label.
void NewGamePromotion::openAnnouncedGame(const char* label) {
  if (host_.gameNameAir.empty()) {
    sendMoreGamesEvent(host_, 0, "store");
    host_.openAddress(host_.setting("store_search"));
  } else {
    sendMoreGamesEvent(host_, 0, label);
    host_.openAddress(storePageOf(host_, host_.gameNameAir));
  }
}

// Setting newgame_opened stops the rule from offering this announcement again, however few
// closings were counted.
void NewGamePromotion::play_Game() {
  if (auto panel = panel_.lock()) panel->visible = false;
  openAnnouncedGame("promotion");
  host_.newgame_var = true;
  host_.newgame_opened = true;
  host_.sharedobj3->set("newgame_var", host_.newgame_var);
  host_.sharedobj3->set("newgame_opened", host_.newgame_opened);
  host_.storeData1();
}

// Unlike play_Game, this leaves newgame_opened alone and only counts the closing, so the same game
// can be offered again while the count is below 3.
void NewGamePromotion::closebtn() {
  if (auto panel = panel_.lock()) panel->visible = false;
  host_.newgame_var = true;
  host_.newgame_num += 1;
  host_.sharedobj3->set("newgame_var", host_.newgame_var);
  host_.sharedobj3->set("newgame_num", host_.newgame_num);
  host_.storeData1();
}

void NewGamePromotion::outNowClicked() { openAnnouncedGame("outnow"); }

void NewGamePromotion::moreGamesLinkClicked(int number, bool fromLevelSelect) {
  // Buttons count from 1 and the table from 0, so the range is checked before number - 1 is used
  // as an index.
  if (number < 1 || number > static_cast<int>(kPromotedGames.size())) return;
  const PromotedGame& game = kPromotedGames[static_cast<std::size_t>(number - 1)];
  host_.openAddress(storePageOf(host_, game.storeId));
  // Only clicks from the level select are reported; the page itself opens either way.
  if (fromLevelSelect) sendMoreGamesEvent(host_, 0, std::string("recommented-") + game.word);
}

}  // namespace host
