#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "host/promotion/background_decoder.h"
#include "host/promotion/new_game_feed.h"
#include "platform/net/fetcher.h"

namespace host {

class HostShell;

// The new-game feed and what it drives: the announcement and its two cached pictures in
// the save record, the new-game panel of the level select, the out-now button of the
// title, and the more-games links of both pages.
class NewGamePromotion {
 public:
  explicit NewGamePromotion(HostShell& host);
  ~NewGamePromotion();  // no download calls back after this
  NewGamePromotion(const NewGamePromotion&) = delete;
  NewGamePromotion& operator=(const NewGamePromotion&) = delete;

  // The feed request of the start-up; its answer is handled by processXML.
  void load_newgamefun();
  void processXML(const promotion::NewGameAnnouncement& feed);

  // The title shows: outNow_btn is its out-now button.
  void titleEntered(std::shared_ptr<engine::Clip> outNowButton);
  // The level select shows: newGame_panel is its new-game panel; the panel rule runs.
  void levelSelectEntered(std::shared_ptr<engine::Clip> newGamePanel);
  void newGamePanelRule();

  // The cached icon on the out-now button (title only).
  void retriveImge();
  // The cached banner in the new-game panel (level select only).
  void retriveImge1();

  void play_Game();
  void closebtn();
  void outNowClicked();
  // Button `number` (1..6) of a more-games panel.
  void moreGamesLinkClicked(int number, bool fromLevelSelect);

  // Downloads, and pictures being decoded, still under way (inspection).
  std::size_t pendingDownloads() const { return pending_.size() + decoder_.pending(); }
  // For tests and tools without a frame loop: waits a little for a picture being decoded.
  void waitForPictures(int timeoutMs) { decoder_.waitForResults(timeoutMs); }

 private:
  void downloadPicture(const std::string& url, bool banner);
  void pictureDecoded(bool banner, const std::string& cacheText);
  void showBanner(bool allowPanel);
  void openAnnouncedGame(const char* label);
  void moreGamesEvent(int levelNumber, const std::string& label) const;
  void savePicture(const char* key, const std::string& cacheText);
  bool onScreen(const char* label) const;
  void forget(platform::FetchId id);

  HostShell& host_;
  std::weak_ptr<engine::Clip> outNow_;
  std::weak_ptr<engine::Clip> panel_;
  std::vector<platform::FetchId> pending_;
  // Raised by each download of the banner (1) or the icon (0): a picture that a later
  // announcement has replaced while it was on its way is dropped.
  unsigned pictureRound_[2] = {0, 0};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Last, so it goes first: no decoded picture is handed back once the rest is going.
  promotion::BackgroundDecoder decoder_;
};

// The more-games event: category "Quarrowin-MoreGamesClicked", action label "===" level,
// label "LevelNum" level, value level.
void sendMoreGamesEvent(const HostShell& host, int levelNumber, const std::string& label);

}  // namespace host
