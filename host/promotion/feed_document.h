#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "host/promotion/new_game_feed.h"

namespace host::promotion {

// Parses a feed document from downloaded bytes. False for an oversized input, a document
// that does not parse or one without a root element.
bool loadFeedDocument(std::span<const std::uint8_t> bytes, pugi::xml_document& document);

// The attribute `id` of the root's child `name`; empty text when either is missing.
std::string idOfChild(const pugi::xml_document& document, const char* name);

}  // namespace host::promotion
