#pragma once

#include <span>
#include <string_view>

#include "engine/localized_text_clip.h"
#include "engine/text_table.h"

namespace host {

using TextRow = engine::TextRow;

// The translations of a key. An unknown key yields a row that shows the key
// itself in every language, reported once on stderr, so a missing text is
// visible on screen instead of taking the game down.
const engine::Translations& text(std::string_view key);
bool hasText(std::string_view key);
std::span<const TextRow> allTexts();

}  // namespace host
