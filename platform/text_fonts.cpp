#include "platform/text_fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <array>
#include <future>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr std::array<std::string_view, 9> kGameFamilies = {
    "Noto Sans",        "Noto Sans Arabic", "Noto Naskh Arabic",
    "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP",
    "Noto Sans CJK KR", "Noto Sans Thai",   "Noto Sans Hebrew"};

// Pango sorts every installed font for each new size of a text (hundreds of
// them on a desktop), much of what laying a text out at a new size costs.
// The game's configuration reads the system's files, so its rules (and with
// them the order among faces and how glyphs are rendered) are the system's,
// but it holds only the faces of the game's families. A glyph none of them
// has is looked for among every font (see TextLayoutCache).
FcConfig* makeGameConfig() {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  std::string select =
      "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
      "<fontconfig><selectfont><acceptfont>";
  for (std::string_view family : kGameFamilies) {
    select += "<pattern><patelt name=\"family\"><string>";
    select += family;
    select += "</string></patelt></pattern>";
  }
  select += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
  bool made = FcConfigParseAndLoad(config, nullptr, FcTrue) &&
              FcConfigParseAndLoadFromMemory(
                  config, reinterpret_cast<const FcChar8*>(select.c_str()), FcTrue) &&
              FcConfigBuildFonts(config);
  FcFontSet* fonts = made ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
  if (!fonts || fonts->nfont == 0) {
    FcConfigDestroy(config);
    return nullptr;
  }
  // Pango reads the process's default configuration before it sets a first
  // text, though no font map of the game's uses it (every installed font has
  // one of its own, see systemFontMap): as the default, the game's spares
  // the start reading the system's files a second time.
  FcConfigSetCurrent(config);
  return config;
}

// Reading the configuration and the caches of the font directories takes
// milliseconds; it is done on a thread of its own while the game starts, as
// Pango does for the system's configuration.
std::shared_future<FcConfig*>& gameConfig() {
  static std::shared_future<FcConfig*> config = std::async(std::launch::async, makeGameConfig);
  return config;
}

// Font maps are not shared between threads; each keeps its own.
struct ThreadFontMap {
  PangoFontMap* map = nullptr;
  bool tried = false;
  ~ThreadFontMap() {
    if (map) g_object_unref(map);
  }
  // The map of `config` (kept for the process), or null when it cannot be made.
  PangoFontMap* of(FcConfig* config) {
    if (tried || !config) return map;
    tried = true;
    map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (map && PANGO_IS_FC_FONT_MAP(map)) {
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    } else if (map) {
      g_object_unref(map);
      map = nullptr;
    }
    return map;
  }
};

}  // namespace

CjkFlavour cjkFlavour(const std::string& utf8) {
  bool korean = false;
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    if (length > 1 && i + length <= utf8.size()) {
      cp = lead & (0xff >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (utf8[i + k] & 0x3f);
    }
    i += length;
    if (cp >= 0x3040 && cp <= 0x30ff) return CjkFlavour::Japanese;
    if ((cp >= 0xac00 && cp <= 0xd7af) || (cp >= 0x1100 && cp <= 0x11ff) ||
        (cp >= 0x3130 && cp <= 0x318f))
      korean = true;
  }
  return korean ? CjkFlavour::Korean : CjkFlavour::Chinese;
}

std::string textFamilies(const std::string& family, CjkFlavour flavour) {
  std::string cjk;
  switch (flavour) {
    case CjkFlavour::Japanese:
      cjk = "Noto Sans CJK JP,Noto Sans CJK SC,Noto Sans CJK KR";
      break;
    case CjkFlavour::Korean:
      cjk = "Noto Sans CJK KR,Noto Sans CJK SC,Noto Sans CJK JP";
      break;
    case CjkFlavour::Chinese:
      cjk = "Noto Sans CJK SC,Noto Sans CJK TC,Noto Sans CJK JP,Noto Sans CJK KR";
      break;
  }
  std::string fallback = "Noto Sans,Noto Sans Arabic,Noto Naskh Arabic," + cjk +
                         ",Noto Sans Thai,Noto Sans Hebrew,sans-serif";
  return family.empty() ? fallback : family + "," + fallback;
}

bool isGameFamily(const std::string& family) {
  std::string_view rest = family;
  while (!rest.empty()) {
    std::size_t comma = std::min(rest.find(','), rest.size());
    std::string_view name = rest.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty() &&
        std::find(kGameFamilies.begin(), kGameFamilies.end(), name) == kGameFamilies.end())
      return false;
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return true;
}

void prepareGameFonts() { gameConfig(); }

PangoFontMap* gameFontMap() {
  thread_local ThreadFontMap own;
  PangoFontMap* map = own.of(gameConfig().get());
  return map ? map : systemFontMap();
}

PangoFontMap* systemFontMap() {
  // The configuration Fontconfig would load as the default, read when a text
  // first needs it.
  static FcConfig* const every = FcInitLoadConfigAndFonts();
  thread_local ThreadFontMap own;
  PangoFontMap* map = own.of(every);
  return map ? map : pango_cairo_font_map_get_default();
}

}  // namespace platform
