#pragma once

// A save record as the game writes it once both feed pictures are cached.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "amf3/value.h"

namespace host::test {

inline std::string base64(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                      (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
  }
  if (i < bytes.size()) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Raw ARGB pixels, varied so that nothing about them is uniform.
inline std::string pixels(int width, int height, std::uint32_t seed) {
  std::string out(static_cast<std::size_t>(width) * height * 4, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return out;
}

inline const std::string& iconText() {  // 144 x 144: 82,944 bytes of pixels
  static const std::string text = base64(pixels(144, 144, 1));
  return text;
}
inline const std::string& bannerText() {  // 622 x 478: 1,189,264 bytes of pixels
  static const std::string text = base64(pixels(622, 478, 2));
  return text;
}

// prefix + number, built by appending (gcc 12 warns falsely on "x" + to_string).
inline std::string named(const char* prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

inline amf3::ObjectPtr levelRecord(int level) {
  auto r = amf3::makeObject();
  r->set("saved", "saved");
  r->set("labelname", named("zoom", level % 30));
  r->set("timeCount", 60 * level);
  for (int n = 1; n <= 66; ++n) {
    if (n <= 12)
      r->set(named("inven", n), amf3::makeArray({true, true, n + level, named("i", n + level)}));
    else
      r->set(named("inven", n), amf3::makeArray());
  }
  for (int n = 1; n <= 16; ++n) r->set(named("roll", n), n % 3 == 0);
  r->set("puzzlesolved1", true);
  r->set("cont1", "3");
  return r;
}

// Every key of the host's record; `generation` tells versions apart.
inline amf3::ObjectPtr fullRecord(std::int64_t generation = 0, bool everySlot = false) {
  auto r = amf3::makeObject();
  r->set("tcoin", 125);
  r->set("LangEnter", true);
  r->set("languge", "french");
  r->set("str3", "4");
  r->set("effectsoundoff", true);
  r->set("isGiftBoxAvaiable", false);
  r->set("GofferTimeFinish", true);
  r->set("GsaveTime", 1766707200123.0);
  r->set("GtaotalRtime", 86401.0);
  r->set("newGift", true);
  r->set("isFacebookAvaiable", false);
  r->set("dontshow_hintvar", false);
  r->set("dontshow_skipvar", true);
  r->set("dontshow_videovar", false);
  for (int n = 1; n <= 108; ++n)
    r->set(named("isWalkthroughEnabled_level_id_", n), n <= 5 || n == 41);
  r->set("timeString", "20251226");
  r->set("gameNameAir", "air.example.quarrowin2");
  r->set("outnow_airId", "air.example.quarrowin3");
  r->set("newgame_num", 2);
  r->set("newgame_opened", true);
  r->set("newgame_var", false);
  r->set("encoded1", iconText());
  r->set("encoded2", bannerText());
  auto completed = amf3::makeObject();
  for (int n : {1, 2, 3, 41}) completed->set(named("Game", n), true);
  r->set("completed", completed);
  for (int n = 1; n <= 108; ++n)
    r->set(named("Game", n), everySlot || n % 20 == 1 ? amf3::Value{levelRecord(n)}
                                                      : amf3::Value{amf3::makeObject()});
  r->set("generation", generation);
  return r;
}

// Progress in all 108 levels and no pictures: thousands of small records and
// lists, the shape that costs the codec most per byte.
inline amf3::ObjectPtr everySlotRecord() {
  auto r = fullRecord(0, true);
  r->erase("encoded1");
  r->erase("encoded2");
  return r;
}

// A record holding one object of `count` sealed members, their values in the
// order of the names or, with `shuffled`, in another order.
inline amf3::ObjectPtr sealedMembersRecord(int count, bool shuffled) {
  auto wide = amf3::makeObject();
  wide->className = "Wide";
  wide->dynamic = false;
  for (int n = 0; n < count; ++n) wide->sealedNames.push_back(named("m", n));
  std::vector<std::pair<std::string, amf3::Value>> members;
  members.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    // A fixed step through the names: every name once, far from its place.
    int k = shuffled ? static_cast<int>((std::int64_t{n} * 7919) % count) : n;
    members.emplace_back(named("m", k), k);
  }
  wide->setMembers(std::move(members));
  auto r = amf3::makeObject();
  r->set("tcoin", 1);
  r->set("wide", wide);
  return r;
}

}  // namespace host::test
