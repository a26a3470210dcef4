#pragma once

#include <cstdint>
#include <memory>

#include "engine/clip.h"

namespace host {

class HostShell;

// The pause popup popupMc (idle, background, a full-screen advert) and the
// back key's exit panel exit_panel with its three promotions in turn. Both are
// children of the host, shown above every screen and panel.
class PauseAndExit {
 public:
  static constexpr int kPromotions = 3;
  static constexpr std::int64_t kIdleMs = 40'000;

  explicit PauseAndExit(HostShell& host);
  ~PauseAndExit();
  PauseAndExit(const PauseAndExit&) = delete;
  PauseAndExit& operator=(const PauseAndExit&) = delete;

  // The idle report (userIdele) comes once per quiet spell of kIdleMs; input
  // re-arms it.
  void watchIdle();
  // userIdele and deActivate: sounds stop, the popup shows, a running level is
  // paused and its record saved.
  void pause();
  // continueFun: the popup hides; the level resumes unless its own pause shows.
  void continueFun();
  // quitFun (popup) and quitFun1 (exit panel): the state is written, then the
  // application ends.
  void quitFun();
  void quitFun1();
  // buttonPressed: every first press shows the panel with the next promotion,
  // every second hides it. The key never reaches the platform.
  bool buttonPressed();
  // The stay button.
  void Enter_in();
  // Install button of promotion n (1..3).
  void installPressed(int n);

  engine::Clip& popupMc() const { return *popup_; }
  engine::Clip& exit_panel() const { return *exitPanel_; }

 private:
  void buildPopup();
  void buildExitPanel();
  void saveBeforeExit();

  HostShell& host_;
  std::shared_ptr<engine::Clip> popup_;
  std::shared_ptr<engine::Clip> exitPanel_;
  // The last input the idle report was given for (-1: none yet).
  std::int64_t lastIdleInput_ = -1;
};

}  // namespace host
