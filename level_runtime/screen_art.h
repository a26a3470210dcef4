#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/localized_text_clip.h"
#include "engine/shapes.h"
#include "engine/ui_art.h"
#include "level_runtime/level_definition.h"

namespace level_runtime {

// Layout of the 480 x 800 stage used by every level screen.
namespace layout {
inline constexpr engine::Rect kStage{0, 0, 480, 800};
// The top strip of the screen belongs to the banner advert, which is never
// hidden: nothing the player must see or tap lies under it.
inline constexpr double kBannerHeight = 60;
inline constexpr engine::Rect kTopBar{0, kBannerHeight, 332, 50};
// Where a scene draws its room, close-up or inner view.
inline constexpr engine::Rect kSceneArea{0, kBannerHeight + 50, 332, 610};
inline constexpr double kPanelX = 332;  // inventory panel, below the banner
inline constexpr double kPanelY = kBannerHeight;
inline constexpr double kPanelWidth = 120;
inline constexpr double kScrollBarX = 452;
inline constexpr double kSlotPitch = 70;
// A slot's picture box in slot coordinates: centred on (70, 70), where the
// pick-up flight lands.
inline constexpr engine::Rect kSlotArt{40, 40, 60, 60};
inline constexpr double kColumnHeight = 66 * kSlotPitch + 40;
inline constexpr engine::Rect kBottomBar{0, 720, 480, 80};
}  // namespace layout

// A button showing one text of the runtime's table in the given language.
std::shared_ptr<engine::LocalizedTextClip> makeTextButton(const std::string& key,
                                                          const std::string& language,
                                                          const engine::Rect& box,
                                                          const engine::Color& base);
// A text of the runtime's table that takes no pointer input.
std::shared_ptr<engine::LocalizedTextClip> makeText(
    const std::string& key, const std::string& language, const engine::Rect& box, double size,
    const engine::Color& color, engine::TextAlign align = engine::TextAlign::Center);
// A clip button drawn by a painter over its box.
std::shared_ptr<engine::Clip> makeIconButton(const engine::Rect& box,
                                             std::function<void(engine::Canvas&)> painter,
                                             int frames = 1);
std::shared_ptr<engine::Shape> makePanel(const engine::Rect& box, const engine::Color& fill);
std::shared_ptr<engine::TextField> makeField(const engine::Rect& box, double size,
                                             const engine::Color& color,
                                             engine::TextAlign align = engine::TextAlign::Center);

// An empty room or close-up with its title, for scenes without content.
engine::DisplayObjectPtr emptyScene(const std::string& title, SceneKind kind);
// The scene background: wall and floor, or a close-up frame, or an item view.
void drawSceneBackground(engine::Canvas& canvas, SceneKind kind);
// A neutral drawing of item `picture` (a numbered token), for levels without art.
void drawPlainItem(engine::Canvas& canvas, int picture, const engine::Rect& box);

}  // namespace level_runtime
