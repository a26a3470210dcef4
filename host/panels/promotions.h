#pragma once

#include <array>
#include <string>

namespace host {

class HostShell;

// The maker's other games promoted in the host's panels: a product word for
// analytics labels and a store identifier each, in panel order.
struct PromotedGame {
  const char* word;
  const char* storeId;
};

inline constexpr std::array<PromotedGame, 6> kPromotedGames = {{
    {"Lanternhall", "air.com.quarrowin.lanternhall"},
    {"Mossgate", "air.com.quarrowin.mossgate"},
    {"Tidewick", "air.com.quarrowin.tidewick"},
    {"Emberloft", "air.com.quarrowin.emberloft"},
    {"Quillmoor", "air.com.quarrowin.quillmoor"},
    {"Ashbarrow", "air.com.quarrowin.ashbarrow"},
}};

// The store page of a game by its store identifier.
std::string storePageOf(const HostShell& host, const std::string& storeId);

}  // namespace host
