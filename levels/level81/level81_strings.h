#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/localized_text_clip.h"
#include "level_runtime/strings/runtime_strings.h"

namespace level81 {

// Level 81's own texts (the hint texts), twenty languages each.
std::span<const level_runtime::TextRow> texts();
// A text of level 81's table; other keys fall back to the runtime's table.
const engine::Translations& text(std::string_view key);
// The key of hint N's text.
std::string hintKey(int number);

}  // namespace level81
