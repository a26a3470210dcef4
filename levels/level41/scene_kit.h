#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "level_runtime/level_controller.h"
#include "levels/level41/clip41.h"

namespace level41 {

using level_runtime::LevelController;

// A scene draws in scene coordinates: the scene area of the game screen,
// 332 x 610, whose origin lies at (0, 110) on the stage.
inline constexpr double kSceneW = 332;
inline constexpr double kSceneH = 610;
// Where a close-up puts its device: high in the scene, so that the band
// between the device and the back button takes the open hint without
// covering the device it explains.
inline constexpr engine::Point kDeviceAt{16, 10};

// The scene's content clip, with its background painter.
std::shared_ptr<engine::Clip> sceneClip(std::function<void(engine::Canvas&)> background);

// A tappable area named like the scene it leads to, with a faint frame so a
// player sees that it can be entered.
Ptr navArea(engine::Rect area, bool framed = true);

// The open hint's panel: the band between the device and the back button.
inline constexpr engine::Rect kHintPanel{8, 458, 316, 90};
// Hint icon hint<N>: frame 2 shows the text of `textKey` in the language.
Ptr hintIcon(const std::string& textKey, const std::string& language,
             engine::Rect panel = kHintPanel);

// The services a miniature of a room overview sees: it reads the level's
// flags and changes nothing, so a miniature is the close-up's own device,
// rebuilt from the flags, that neither plays, saves nor takes input.
class MiniatureServices : public Services {
 public:
  explicit MiniatureServices(const Services& level) : level_(level) {}
  void playsound(const std::string&) override {}
  void enablefalse() override {}
  void enabletrue() override {}
  void clickFunction(int, const std::string&) override {}
  void visiblefalse(int) override {}
  void visibletrue(int) override {}
  bool flag(const std::string& name) const override { return level_.flag(name); }
  void setFlag(const std::string&, bool) override {}
  int counter(const std::string& name) const override { return level_.counter(name); }
  void setCounter(const std::string&, int) override {}
  void showScene(const std::string&) override {}
  std::string currentScene() const override { return {}; }
  engine::DisplayObject* sceneObject(const std::string&) override { return nullptr; }
  void setHintVisible(int, bool) override {}
  void removel() override {}
  void endLevel() override {}
  contract::HostShellContract* host() override { return nullptr; }
  void updateCoins() override {}
  const level_runtime::ClipStyle& clipStyle() const override { return level_.clipStyle(); }

 private:
  const Services& level_;
};

// A miniature: the device made by `make` with miniature services, scaled and
// inert, standing at `at` in the overview.
using DeviceFactory = std::function<Ptr(Services&)>;
Ptr miniature(const std::shared_ptr<MiniatureServices>& services, const DeviceFactory& make,
              engine::Point at, double scale);

}  // namespace level41
