#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "amf3/value.h"
#include "engine/clip.h"
#include "engine/language.h"
#include "engine/shapes.h"
#include "host/host_environment.h"
#include "host/host_shell_save.h"
#include "host/level_hand_off.h"
#include "host/panels/overlay_stack.h"
#include "host/services/service_glue.h"
#include "level_runtime/level_contract.h"

namespace host {

class LevelPage;
class CostPanels;
class CoinsPanel;
class PauseAndExit;
class NewGamePromotion;
namespace rewards {
class HostRewards;
}

// Holder of the CompletionMap: `data` maps "Game<N>" to true for every level
// finished at least once.
struct CompletionHolder {
  amf3::ObjectPtr data = amf3::makeObject();
};

// The host application's one main object: all host state, the timeline of
// screens, and the host a loaded level module talks to. Its operations are
// done by its parts, each with its own header: the save file (HostShellSave),
// the level hand-off (LevelHandOff), the service glue and sound switch
// (ServiceGlue), the pause popup and exit panel (PauseAndExit), the coins
// panel (CoinsPanel), the hint, skip and walkthrough panels (CostPanels), the
// promotion feeds (NewGamePromotion) and the gift and rewards (HostRewards).
//
// The timeline has ten frames: 1 start-up and intro, 2 "title", 3 "lang",
// 4 "levelselect", 6 "g2", 7 "g3", 8 "g4", 10 "gamepage". Each screen is made
// afresh whenever its frame is entered, so its set-up runs on every entry.
//
// The host's screens and panels show its language (a language scope); once a
// change takes effect (the save file read, a language confirmed) the host
// announces it through the display tree and every text re-frames itself.
class HostShell : public engine::Clip,
                  public contract::HostShellContract,
                  public engine::LanguageScope {
 public:
  static constexpr int kFrameCount = 10;
  static constexpr int kIntroFrames = 100;

  explicit HostShell(HostEnvironment environment);
  ~HostShell() override;

  // ---- Host state -------------------------------------------------------
  // Game1..Game108, totalCoins, effectsoundoff, dontshow_hintvar and
  // REQUIRED_HINT_PUZZLE_COINS come from the contract.
  int ssst = 0;
  std::string currentLevel = "levelselect";
  int Fframe2 = 1;
  int Fframe3 = 1;
  int Fframe4 = 1;
  std::string urlstr;
  // The level page's holder while that page is shown; a level is loaded
  // exactly while it has a child.
  std::shared_ptr<engine::DisplayObject> MC1;
  std::shared_ptr<contract::LevelRootContract> MainRefMc;
  contract::LevelOptions obj;
  engine::Language languge;
  std::array<std::string, 21> LanguageArray{};
  std::string str3;
  bool LangEnter = false;
  // isWalkthroughEnabled_level_id_<N> at index N (index 0 unused).
  std::array<bool, contract::kLevelCount + 1> isWalkthroughEnabled_level_id{};
  bool dontshow_skipvar = false;
  bool dontshow_videovar = false;
  static constexpr int GtotalReduce = 86401;
  double GtaotalRtime = 86401;
  bool GofferTimeFinish = true;
  double GsaveTime = 0;
  bool isGiftBoxAvaiable = true;
  bool newGift = false;
  bool isFacebookAvaiable = true;
  std::string gameNameAir;
  std::string outnow_airId;
  std::string timeString = "0";
  int newgame_num = 0;
  bool newgame_var = false;
  bool newgame_opened = false;
  std::optional<std::string> encoded1;
  std::optional<std::string> encoded2;
  std::string Airid;
  int selectedState = 0;
  int Exit_count = 0;
  int rate_count = 0;
  // The record written whole to the save file.
  amf3::ObjectPtr sharedobj3 = amf3::makeObject();
  CompletionHolder sharedobj;

  static constexpr int FB_SHARE_COINS = 25;
  static constexpr int WATCH_VIDEO_COINS = 10;
  static constexpr int REQUIRED_SKIP_PUZZLE_COINS = 25;
  static constexpr int REQUIRED_WALKTHROUGH_COINS = 25;
  static constexpr int JUST_EARN_COINS = 0;
  static constexpr int SKIP_PUZZLE_EARN_COINS = 1;
  static constexpr int ENABLE_WALKTHROUGH_COINS = 5;
  static constexpr int HINT_PUZZLE_EARN_COINS = 7;

  // Settings, read from the environment's settings table at construction.
  std::string banerads;
  std::string videoads;
  std::string Rewaredvideoads;
  std::string analyticsId;
  std::string pushAppId;
  std::string pushSender;
  std::string socialAppId;
  std::string _urlStr;
  std::string _image_url;
  std::string storageBase;
  std::string modulePublicKey;

  // ---- Level contract -------------------------------------------------------
  void responseFun() override { levelHandOff_.responseFun(); }
  void storeData1(contract::Record record) override { saveFile_->store(std::move(record)); }
  void storeData1() { storeData1(nullptr); }
  void MainMenu() override { levelHandOff_.MainMenu(); }
  void main_langfun() override { levelHandOff_.main_langfun(); }
  void shared_object(int levelNumber) override { levelHandOff_.shared_object(levelNumber); }
  void checkRFun() override { serviceGlue_.checkRFun(); }
  void rFun() override { serviceGlue_.rFun(); }
  void mutefun() override { serviceGlue_.mutefun(); }
  // Done by the cost panels (CostPanels).
  void walkthroughFun(int levelNumber) override;
  void deductHintPuzzleCoins(int a, int b, contract::ResultCallback callback) override;
  void deductSkipPuzzleCoins(int a, int b, contract::ResultCallback callback) override;

  // ---- Start-up and save file ---------------------------------------------
  // The sixteen start-up steps; run by the first frame.
  void startUp();
  // Applies a valid ShellSaveRecord (sharedobj3) to the fields.
  void retriveDatas1() { saveFile_->apply(); }
  // While a level runs, its progress reaches the save file within a second of
  // a change (started when a level is loaded; ends with the level).
  void watchLevelProgress() { saveFile_->watchLevelProgress(); }
  // Returns once every save asked for is on the disk.
  void flushSaves() { saveFile_->flush(); }

  // ---- Screen flow ----------------------------------------------------------
  void showScreen(const std::string& label);
  void startFFun();             // title start button
  void Titlecontinuefun1();     // language page continue
  void selectGameFun(int set);  // b1, b2, b3: set 1..3 -> "g2".."g4"
  // Level button of a set page (fun1, fun2, fun3): the button's instance name.
  void levelButtonClicked(const std::string& buttonName);
  // Language button N (1..20) of a chooser, language page or level page.
  void languageButtonChosen(int number);
  // The host's mute buttons and the network test (ServiceGlue).
  void sonundfun(engine::Clip& muteButton) const { serviceGlue_.sonundfun(muteButton); }
  void effectfun(engine::Clip& muteButton) { serviceGlue_.effectfun(muteButton); }
  void checkNetworkAvailable() { serviceGlue_.checkNetworkAvailable(); }
  // The coins panel's operations (CoinsPanel).
  void earnCoins(int state = JUST_EARN_COINS);
  void updateCoins();
  void showCoinsPanel(bool shown);
  void checkALLOffers();
  void checkYouHaveEnoughCoins();
  void displayIncentivizedAd();
  // Page memory of set page k (2, 3, 4).
  int& pageMemory(int k);
  // The page's coin text, refreshed with the balance (CoinFun).
  void setCoinText(std::weak_ptr<engine::TextField> text);
  void CoinFun();

  // ---- Level page -------------------------------------------------------------
  void Titlecontinuefun15() { levelHandOff_.Titlecontinuefun15(); }
  void attachLevelPage(LevelPage* page) { levelHandOff_.attachLevelPage(page); }
  void detachLevelPage(LevelPage* page) { levelHandOff_.detachLevelPage(page); }
  LevelPage* levelPage() const { return levelHandOff_.levelPage(); }
  // A module has arrived: it goes into MC1 and gets the hand-shake.
  void loadComple(std::shared_ptr<contract::LevelRootContract> root) {
    levelHandOff_.loadComple(std::move(root));
  }

  // ---- Pause, background and back key (PauseAndExit; the program calls these)
  void userIdele();
  void deActivate();
  void continueFun();
  void onScreenPresented();
  void onScreenDismissed();
  // Back key pressed; returns true: the key never reaches the platform.
  bool buttonPressed();
  void quitFun();   // pause popup quit
  void quitFun1();  // exit panel exit
  void Enter_in();  // exit panel stay

  // A rewarded video's reward (ShareRewards).
  void WatchVideoSuccess();

  engine::Language displayLanguage() const override { return languge; }

  // ---- Inspection -----------------------------------------------------------
  std::string screenLabel() const { return currentLabel(); }
  int loadedLevelNumber() const;
  contract::LevelControllerContract* levelController() const;
  bool levelLoaded() const { return MC1 && !MC1->children().empty(); }

  const HostEnvironment& environment() const { return env_; }
  HostEnvironment& environment() { return env_; }
  const platform::Services& services() const { return env_.services; }
  // Milliseconds since the application started (cache-defeating queries).
  std::int64_t millisecondsSinceStart() const;
  void openAddress(const std::string& url) const;
  void stopAllSounds() const;
  void analyticsEvent(const std::string& category, const std::string& action,
                      const std::string& label, std::int64_t value) const {
    serviceGlue_.analyticsEvent(category, action, label, value);
  }
  // A setting, or the fallback when the table has no such key.
  std::string setting(const std::string& key, const std::string& fallback = "") const;

  // The panels and adverts over every screen, in their one order.
  OverlayStack& overlays() { return overlays_; }
  CostPanels& costPanels() { return *costPanels_; }
  CoinsPanel& coinsPanel() { return *coinsPanel_; }
  PauseAndExit& pauseAndExit() { return *pauseAndExit_; }
  NewGamePromotion& promotion() { return *promotion_; }
  rewards::HostRewards& rewards() { return *rewards_; }

 private:
  void buildTimeline();
  void setDefaults() { saveFile_->setDefaults(); }
  void readSaveFile() { saveFile_->read(); }

  HostEnvironment env_;
  std::unique_ptr<HostShellSave> saveFile_;
  LevelHandOff levelHandOff_{*this};
  ServiceGlue serviceGlue_{*this};
  OverlayStack overlays_{*this};
  std::unique_ptr<CostPanels> costPanels_;
  std::unique_ptr<CoinsPanel> coinsPanel_;
  std::unique_ptr<PauseAndExit> pauseAndExit_;
  std::unique_ptr<NewGamePromotion> promotion_;
  // The gift and the share and video rewards; gone before the coins panel.
  std::unique_ptr<rewards::HostRewards> rewards_;
  std::weak_ptr<engine::TextField> coinText_;
  bool started_ = false;
};

}  // namespace host
