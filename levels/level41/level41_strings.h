#pragma once

#include <span>
#include <string_view>

#include "engine/localized_text_clip.h"
#include "engine/text_table.h"

namespace level41 {

// Level 41's own texts (hints, the skip button), twenty languages each.
std::span<const engine::TextRow> texts();
// A text of level 41's table; other keys fall back to the runtime's table.
const engine::Translations& text(std::string_view key);

}  // namespace level41
