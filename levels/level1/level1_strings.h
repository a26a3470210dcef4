#pragma once

#include <span>
#include <string_view>

#include "engine/localized_text_clip.h"
#include "level_runtime/strings/runtime_strings.h"

namespace level1 {

// Level 1's own texts (item names, hint texts), twenty languages each.
std::span<const level_runtime::TextRow> texts();
// A text of level 1's table; other keys fall back to the runtime's table.
const engine::Translations& text(std::string_view key);

}  // namespace level1
