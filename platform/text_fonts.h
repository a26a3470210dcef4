#pragma once

#include <pango/pango.h>

#include <string>

namespace platform {

// Han characters look different in each CJK font: kana picks the Japanese
// one, Hangul the Korean one, and other Han text the Chinese one.
enum class CjkFlavour : char { Chinese = 'c', Japanese = 'j', Korean = 'k' };
CjkFlavour cjkFlavour(const std::string& utf8);

// The families a text asking for `family` is set in, in order: its own, then
// the Noto families every text falls back to, so Arabic shapes and the CJK
// scripts find their glyphs whatever family a text asks for.
std::string textFamilies(const std::string& family, CjkFlavour flavour);

// True when each family of `family` (a comma-separated list) is one of the
// game's.
bool isGameFamily(const std::string& family);

// Starts reading the configuration of the game's fonts, if not yet begun.
void prepareGameFonts();

// The font map of the game's fonts, one per thread: only the faces of the
// families textFamilies() names, under the system's own font configuration.
// The system's font map when that configuration cannot be made. Once read,
// the game's configuration is also the process's default.
PangoFontMap* gameFontMap();

// Every installed font, as the system configures them (one per thread).
PangoFontMap* systemFontMap();

}  // namespace platform
