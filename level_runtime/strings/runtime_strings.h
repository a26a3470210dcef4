#pragma once

#include <span>
#include <string_view>

#include "engine/localized_text_clip.h"
#include "engine/text_table.h"

namespace level_runtime {

using TextRow = engine::TextRow;

// The translations of a key. An unknown key yields a row that shows the key
// itself in every language, reported once on stderr, so a missing text is
// visible on screen instead of taking the game down.
const engine::Translations& text(std::string_view key);
bool hasText(std::string_view key);
// A text of a level's own rows; other keys fall back to the runtime's table.
const engine::Translations& levelText(std::span<const TextRow> rows, std::string_view key);
std::span<const TextRow> allTexts();

}  // namespace level_runtime
