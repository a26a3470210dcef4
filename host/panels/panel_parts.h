#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/shapes.h"

// Pieces shared by the host's modal panels.
namespace host::panel {

// The stage the panels cover.
inline constexpr engine::Rect kStage{0, 0, 480, 800};

// A clip of the given frames covering the whole stage: a dimmed backdrop that
// takes the presses meant for what lies below, and a card drawn by cardArt at
// the card rectangle. Children are placed in stage coordinates.
std::shared_ptr<engine::Clip> modalClip(
    int frames, engine::Rect card,
    std::function<void(engine::Canvas&, const engine::Rect&, const engine::Clip&)> cardArt);

// A text field that shows a coin balance, with a coin drawn to its left.
std::shared_ptr<engine::DisplayObject> coinBalanceBadge(engine::Rect box);
std::shared_ptr<engine::TextField> coinBalanceText(engine::Rect box);

// The nearest object from target up to (not including) root whose parent is
// root; null when target is not below root.
engine::DisplayObject* childOfPressed(engine::DisplayObject* target,
                                      const engine::DisplayObject& root);
// True when object is ancestor or target itself.
bool isOrContains(const engine::DisplayObject* ancestor, const engine::DisplayObject* target);

}  // namespace host::panel
