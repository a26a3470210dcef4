#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host::promotion {

// The newest version named by "Quarrowin.xml" (attribute `id` of the root's `New`), empty
// text when the element or attribute is missing; nullopt when the bytes are not a feed.
std::optional<std::string> parseVersionFeed(std::span<const std::uint8_t> bytes);

// "<storage base>/verxml/Quarrowin.xml?<ms>".
std::string versionFeedUrl(std::string_view storageBase, std::int64_t msSinceStart);

// Whether the feed's version is newer than the application's own, i.e. the update notice
// shows.
//
// Versions with at most one dot ("2", "1.4", ".5", "3.") are read as decimal numbers, as
// the application always has: 1.5 > 1.4, and "1.10" is 1.1, older than "1.9". The
// comparison is exact on the digits (no floating point), so long versions never round.
//
// When either side has two or more dots, both are compared as dotted numbers, component
// by component, missing components counting as 0: "1.4.2" > "1.4.1" > "1.4", and
// "1.10.0" > "1.9.3". Every component must then be a non-empty run of digits.
//
// Surrounding spaces are ignored. An empty version, or one with any other character
// (letters, signs, "1..2"), is no number: it is never newer and nothing is newer than it.
bool isNewer(std::string_view feedVersion, std::string_view ownVersion);

}  // namespace host::promotion
