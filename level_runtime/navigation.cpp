#include "level_runtime/level_controller.h"

namespace level_runtime {

void LevelController::zoomFun(engine::Event& event) {
  if (!event.target) return;
  route(event.target->name());
}

void LevelController::route(const std::string& name) {
  if (name.empty()) return;
  const std::string& sound = def_->navigationSound;
  if (name == "downbtn") {
    if (def_->onBackButton) def_->onBackButton(*this);
    if (backFrame.empty()) return;
    showScene(backFrame);
    playsound(sound);
    return;
  }
  if (name == "closeBtn") {
    if (lastobj.empty()) return;
    closeInnerView();
    return;
  }
  if (auto it = def_->routes.find(name); it != def_->routes.end()) {
    playsound(sound);
    showScene(it->second);
    return;
  }
  bool closeUp = def_->zoomRule == ZoomRule::Prefix ? name.rfind("zoom", 0) == 0
                                                    : name.find("zoom") != std::string::npos;
  if (closeUp) {
    showScene(name);
    playsound(sound);
  }
}

}  // namespace level_runtime
