#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "level_runtime/level_contract.h"

namespace host {

class HostShell;

// The three panels that sell help for coins over the running level: a hint
// (5), a puzzle skip (25) and a level's walkthrough page (25). With enough
// coins a panel asks first, unless its don't-ask-again tick is set, when the
// price is taken at once. Short of coins it shows its not-enough frame, whose
// confirm opens the coins panel with the request pending; the coins panel
// hands the player back here once a gain covers the price.
//
// A level's answer (hint, skip) is called inside the operation that takes the
// price. It is called only while the level that asked is still the loaded one:
// a level unloaded in between never hears from a request it left behind.
class CostPanels {
 public:
  static constexpr int kFreeWalkthroughs = 5;

  explicit CostPanels(HostShell& host);
  ~CostPanels();
  CostPanels(const CostPanels&) = delete;
  CostPanels& operator=(const CostPanels&) = delete;

  // ---- Requests of a level ----------------------------------------------------
  void deductHintPuzzleCoins(int a, int b, contract::ResultCallback callback);
  void deductSkipPuzzleCoins(int a, int b, contract::ResultCallback callback);
  void walkthroughFun(int levelNumber);

  // ---- Resumes from the coins panel, once the balance covers the price ------------
  void HintupdatePanel();
  void updatePanel();
  void updateWalkthroughPanel();
  // A request is waiting for the coins panel (its not-enough confirm was pressed
  // and nothing has answered it since).
  bool hintPending() const;
  bool skipPending() const;
  bool walkthroughPending() const { return walkthroughPending_; }

  // ---- Host events --------------------------------------------------------------
  // Level select entered: the panels hidden, the walkthrough addresses rebuilt.
  void levelSelectEntered();
  // Every panel's balance text shows the balance.
  void showBalance();

  // ---- Parts and inspection ---------------------------------------------------------
  int walkthorughNum = 0;
  // Entry 0 empty; entry N the walkthrough page of level N.
  std::array<std::string, contract::kLevelCount + 1> arrWalkthroughUrl{};
  bool isHintEnoughCoinAvaiable = false;
  bool isEnoughCoinAvaiable = false;
  bool isEnoughCoinAvaiable_Walkthrough = false;

  engine::Clip& mcHintPuzzleContainer() const { return *hintContainer_; }
  engine::Clip& mcSkipPuzzleContainer() const { return *skipContainer_; }
  engine::Clip& mcWalkthrough() const { return *walkthrough_; }
  // The panel inside a container, or null while the container shows the other frame.
  engine::Clip* mcHintPuzzle() const;
  engine::Clip* mcSkipPuzzle() const;

 private:
  struct HeldRequest {
    contract::ResultCallback callback;
    // The level root loaded when the request came (empty: none).
    std::weak_ptr<contract::LevelRootContract> level;
    bool pending = false;
  };

  void buildTable();
  void openHint();
  void openSkip();
  // Shows the hint or skip container, then (once its panel exists) the frame
  // for the balance, or pays at once.
  void open(int kind);
  void setUpPanel(int kind);
  void setUpWalkthrough();
  void HintdeductCoins();
  void deductCoins();
  void deductWalkthroughCoins();
  void deductCoinsWalkthrough();
  void gotoWalkthroughPage();
  void pressed(engine::Event& event, int kind);
  void hold(HeldRequest& request, contract::ResultCallback callback);
  bool requesterLoaded(const HeldRequest& request) const;
  void answer(HeldRequest& request, bool paid);
  void showCoinsIn(engine::Clip* panel) const;

  HostShell& host_;
  std::shared_ptr<engine::Clip> hintContainer_;
  std::shared_ptr<engine::Clip> skipContainer_;
  std::shared_ptr<engine::Clip> walkthrough_;
  HeldRequest hint_;
  HeldRequest skip_;
  bool walkthroughPending_ = false;
};

}  // namespace host
